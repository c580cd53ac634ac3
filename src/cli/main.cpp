// volantrix-convert: converts device logs in bulk, with the same conversions as the main window.

#include "fileio/Failure.h"
#include "fileio/PathText.h"
#include "fileio/Platform.h"
#include "flight/FlightLog.h"
#include "flight/Summary.h"
#include "logconv/Conversions.h"
#include "logconv/Igc.h"
#include "logconv/NumberParse.h"
#include "settings/IgcSettings.h"
#include "settings/ToolSettings.h"
#include "setup/Version.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The IGC header options, each overriding its entry of the settings file.
struct IgcOption {
    const char* name;
    std::string vx::IgcHeaderTexts::*text;
    const char* help;
};
constexpr IgcOption kIgcOptions[] = {
    {"--pilot", &vx::IgcHeaderTexts::pilot, "Pilot"},
    {"--glider-type", &vx::IgcHeaderTexts::gliderType, "Segelflugzeug-Typ (Modell)"},
    {"--glider-id", &vx::IgcHeaderTexts::gliderId, "Kennzeichen"},
    {"--competition-id", &vx::IgcHeaderTexts::competitionId, "Wettbewerbskennung"},
    {"--competition-class", &vx::IgcHeaderTexts::competitionClass, "Wettbewerbsklasse"},
};

const IgcOption* FindIgcOption(std::string_view name) {
    for (const IgcOption& option : kIgcOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

struct Options {
    const vx::ConversionFormat* format = nullptr;
    std::optional<std::int32_t> firmwareVersion;
    std::vector<std::pair<const IgcOption*, std::string>> igcTexts;
    std::vector<std::string> logs;
    bool summary = false;
    bool help = false;
    bool version = false;
};

constexpr const char* kShortUsage = "Aufruf: volantrix-convert --to FORMAT [--firmware N] "
                                    "[IGC-OPTION TEXT]... LOG...\n"
                                    "       volantrix-convert --summary LOG...\n"
                                    "       volantrix-convert --help | --version\n";

std::string Usage() {
    std::string text =
        std::string(kShortUsage) +
        "\n"
        "Konvertiert Volantrix-Logs (VXL?????.CSV); jede Ausgabe landet neben ihrem Log.\n"
        "\n"
        "FORMAT:\n";
    for (const vx::ConversionFormat& format : vx::ConversionFormats()) {
        std::string id = format.id;
        id.resize(12, ' ');
        text += "  " + id + format.caption + "\n";
    }
    text +=
        "\n"
        "--firmware N  FirmwareVersion für skyplotter und igc (sonst aus VolantrixTool.ini, 0 ohne "
        "Datei)\n"
        "--summary     eine Tabelle je Flugabschnitt statt einer Konvertierung\n"
        "\n"
        "IGC-OPTION (für igc, sonst aus VolantrixTool.ini, Abschnitt [IGC]):\n";
    for (const IgcOption& option : kIgcOptions) {
        std::string name = std::string(option.name) + " TEXT";
        name.resize(26, ' ');
        text += "  " + name + option.help + "\n";
    }
    return text;
}

// Returns an error text for a usage error, or nothing.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.logs.emplace_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        std::string_view value;
        const IgcOption* igcOption = FindIgcOption(name);
        if (name == "--to" || name == "--firmware" || igcOption) {
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                return "Option " + std::string(name) + " braucht einen Wert";
            }
        } else if (equals != std::string_view::npos) {
            return "Option " + std::string(name) + " nimmt keinen Wert";
        }
        if (name == "--") {
            optionsEnded = true;
        } else if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--summary") {
            options.summary = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--to") {
            options.format = vx::FindConversion(value);
            if (!options.format)
                return "Unbekanntes FORMAT '" + std::string(value) + "'";
        } else if (igcOption) {
            options.igcTexts.emplace_back(igcOption, std::string(value));
        } else if (name == "--firmware") {
            try {
                options.firmwareVersion = vx::ParseInt32(value);
            } catch (const vx::Failure& failure) {
                return failure.Message();
            }
        } else {
            return "Unbekannte Option " + std::string(name);
        }
    }
    if (options.help || options.version)
        return std::nullopt;
    if (options.format && options.summary)
        return std::string("--to und --summary schließen einander aus");
    if (!options.format && !options.summary)
        return std::string("--to FORMAT fehlt");
    if (options.logs.empty())
        return std::string("Kein LOG angegeben");
    return std::nullopt;
}

std::int32_t FirmwareVersionFromSettings() {
    vx::ToolSettings settings;
    vx::LoadToolSettings(settings);
    return settings.FirmwareVersion;
}

// Standard output, whose first failure is remembered: the list of outputs must not get lost
// without a word (a full disk, a closed pipe).
class StandardOutput {
  public:
    void Write(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            Failed();
    }
    // Closes standard output; false, with a message on standard error, when anything failed.
    bool Close() {
        if (std::fclose(stdout) != 0)
            Failed();
        if (error_ == 0)
            return true;
        PrintError("volantrix-convert", "Standardausgabe: " + vx::IoErrorMessage(error_));
        return false;
    }
    static void PrintError(std::string_view what, std::string_view message) {
        std::string line(what);
        line += ": ";
        line += message; // with any NUL byte a log's field brought into it
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

  private:
    void Failed() {
        if (error_ == 0)
            error_ = errno != 0 ? errno : EIO;
    }
    int error_ = 0;
};

// Runs `work` for each log; a log that fails is reported as "LOG: MESSAGE" and the next one
// goes on. 1 when any failed.
int ForEachLog(const std::vector<std::string>& logs,
               const std::function<void(const std::string&)>& work) {
    int status = 0;
    for (const std::string& log : logs) {
        try {
            work(log);
        } catch (const vx::Failure& failure) {
            StandardOutput::PrintError(log, failure.Message());
            status = 1;
        } catch (const std::exception& failure) {
            StandardOutput::PrintError(log, failure.what());
            status = 1;
        }
    }
    return status;
}

// One table for all logs; a log that cannot be read is reported and left out.
int PrintSummary(const std::vector<std::string>& logs, StandardOutput& out) {
    out.Write(vx::SummaryHeader());
    return ForEachLog(logs, [&out](const std::string& log) {
        out.Write(vx::SummaryRows(log, *vx::AnalyseLog(vx::PathFromUtf8(log))));
    });
}

// The IGC header texts: the settings file's, with those the call gives in their place.
vx::IgcHeaderTexts IgcHeaderTexts(const Options& options) {
    vx::IgcHeaderTexts texts;
    vx::LoadIgcSettings(texts);
    for (const auto& [option, text] : options.igcTexts)
        texts.*option->text = text;
    return texts;
}

// Converts every log; 1 when any failed.
int ConvertAll(const Options& options, StandardOutput& out) {
    std::optional<std::int32_t> firmwareVersion = options.firmwareVersion;
    std::optional<vx::IgcHeaderTexts> igcHeader;
    std::vector<vx::platform::FileIdentity> written;
    return ForEachLog(options.logs, [&](const std::string& log) {
        // Two logs that name one output: the second must not replace the first.
        const std::filesystem::path logPath = vx::PathFromUtf8(log);
        const std::filesystem::path output = vx::OutputPathOf(*options.format, logPath);
        const auto identity = vx::platform::IdentityOf(output);
        if (identity && std::find(written.begin(), written.end(), *identity) != written.end())
            throw vx::Failure("'" + vx::Utf8Text(output.filename()) +
                              "' wurde in diesem Aufruf schon geschrieben");
        if (options.format->usesFirmwareVersion && !firmwareVersion)
            firmwareVersion = FirmwareVersionFromSettings(); // read only when needed
        if (options.format->usesIgcHeader && !igcHeader)
            igcHeader = IgcHeaderTexts(options);
        const vx::ConversionResult result = vx::RunConversion(
            *options.format, logPath,
            {firmwareVersion.value_or(0), igcHeader.value_or(vx::IgcHeaderTexts())});
        if (const auto done = vx::platform::IdentityOf(result.outputPath))
            written.push_back(*done);
        out.Write(vx::Utf8Text(result.outputPath) + "\n");
        if (result.samplesLeftOut > 0) // the output is complete; a note, no failure
            StandardOutput::PrintError(log, vx::LeftOutSamplesNote(result.samplesLeftOut));
    });
}

} // namespace

int main(int argc, char** argv) {
    vx::platform::ReportWriteFailuresAsErrors();
    vx::platform::UseUtf8Console();
    std::vector<std::string> arguments = vx::platform::Utf8Arguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& argument : arguments)
        utf8Argv.push_back(argument.data());

    Options options;
    if (const auto error =
            ParseOptions(static_cast<int>(utf8Argv.size()), utf8Argv.data(), options)) {
        std::fprintf(stderr, "volantrix-convert: %s\n%s", error->c_str(), kShortUsage);
        return 2;
    }
    StandardOutput out;
    int status = 0;
    if (options.help)
        out.Write(Usage());
    else if (options.version)
        out.Write(std::string(vx::kProgramVersion) + "\n");
    else if (options.summary)
        status = PrintSummary(options.logs, out);
    else
        status = ConvertAll(options, out);
    return out.Close() ? status : 1;
}
