/*
 * Runs the logbook from the command line without a window. IsLogbookCommand looks only at the
 * first argument; RunLogbookCommand checks the operands and calls Import or ExportCsv. Each of
 * these opens the logbook at the folder from the viewer's settings, writes its lines to the given
 * streams and turns the outcome into exit status 0, 1 or 2. Import first tidies the logbook with
 * maintain and prints that step's problems before it imports.
 */
#include "LogbookCommand.h"

#include "ViewerSettings.h"

#include "logbook/Import.h"
#include "logbook/Logbook.h"
#include "logbook/LogbookCsv.h"

#include <QDir>

#include <cstring>
#include <memory>

namespace vx::view {

namespace {

const char* const kUsage = "Aufruf: volantrix-view --import ORDNER...\n"
                           "        volantrix-view --logbook-csv DATEI\n";

// Converts to UTF-8 before writing, so umlauts in messages come out whole; the newline is added
// here, so callers pass lines without one.
void Print(std::FILE* file, const QString& line) {
    std::fputs(line.toUtf8().constData(), file);
    std::fputc('\n', file);
}

// On an error the text goes to `err` and the result is nullptr, which both commands turn into exit
// status 2.
std::unique_ptr<vx::logbook::Logbook> OpenLogbook(std::FILE* err) {
    ViewerSettings settings;
    try {
        return std::make_unique<vx::logbook::Logbook>(
            vx::logbook::DefaultPlace(settings.logbookFolder()));
    } catch (const vx::logbook::LogbookError& error) {
        Print(err, error.text());
        return nullptr;
    }
}

int Import(const QStringList& folders, std::FILE* out, std::FILE* err) {
    std::unique_ptr<vx::logbook::Logbook> logbook = OpenLogbook(err);
    if (!logbook)
        return 2;
    // maintain() may also throw, which ends the command with 2; the problems it lists are only
    // printed and do not change the exit status.
    try {
        for (const QString& problem : logbook->maintain().problems)
            Print(err, problem);
    } catch (const vx::logbook::LogbookError& error) {
        Print(err, error.text());
        return 2;
    }
    const vx::logbook::ImportResult result = vx::logbook::ImportLogs(*logbook, folders);
    for (const QString& line : result.report())
        Print(out, line);
    // Returns 1 as soon as any log was unreadable or the import stopped, even when other logs were
    // imported.
    return result.unreadable.isEmpty() && !result.stopped ? 0 : 1;
}

int ExportCsv(const QString& file, std::FILE* err) {
    std::unique_ptr<vx::logbook::Logbook> logbook = OpenLogbook(err);
    if (!logbook)
        return 2;
    try {
        vx::logbook::WriteFlightsCsv(file, logbook->flights());
    } catch (const vx::Failure& failure) {
        // The message names the file with native separators in front of the failure's text.
        Print(err, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file),
                                                QString::fromStdString(failure.Message())));
        return 1;
    }
    return 0;
}

} // namespace

// Compares argv[1] exactly and ignores the rest, so `--import` with no folder still counts as a
// logbook command and later ends with the usage text and status 2.
bool IsLogbookCommand(int argc, char** argv) {
    return argc > 1 &&
           (std::strcmp(argv[1], "--import") == 0 || std::strcmp(argv[1], "--logbook-csv") == 0);
}

int RunLogbookCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    // value(1) gives an empty string when there is no second argument; that matches neither
    // command and falls through to the usage text.
    const QString command = arguments.value(1);
    const QStringList rest = arguments.mid(2);
    if (command == QLatin1String("--import") && !rest.isEmpty())
        return Import(rest, out, err);
    // The export takes exactly one file; no file or more than one is a usage error.
    if (command == QLatin1String("--logbook-csv") && rest.size() == 1)
        return ExportCsv(rest.first(), err);
    std::fputs(kUsage, err);
    return 2;
}

} // namespace vx::view
