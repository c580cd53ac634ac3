// volantrix-convert: converts device logs in bulk, with the same conversions as the main window.

#include "fileio/Failure.h"
#include "fileio/PathText.h"
#include "fileio/Platform.h"
#include "flight/ClimbTable.h"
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
    // Matched exactly, given either as "--pilot TEXT" or as "--pilot=TEXT".
    const char* name;
    // A pointer to member, so IgcHeaderTexts can write the matching field through
    // texts.*option->text without a switch.
    std::string vx::IgcHeaderTexts::*text;
    const char* help;
};
// Usage lists these options in this order.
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

// format stays null until --to is given. An empty firmwareVersion means the value is read from the
// settings file. igcTexts keeps the order of the call, so a repeated option's last text wins when
// they are applied.
struct Options {
    const vx::ConversionFormat* format = nullptr;
    std::optional<std::int32_t> firmwareVersion;
    std::vector<std::pair<const IgcOption*, std::string>> igcTexts;
    std::vector<std::string> logs;
    bool summary = false;
    bool climbs = false;
    vx::ClimbRules climbRules;
    std::vector<std::string> climbOptions; // the climb options given, for their checks
    bool help = false;
    bool version = false;
};

constexpr const char* kShortUsage =
    "Aufruf: volantrix-convert --to FORMAT [--firmware N] [IGC-OPTION TEXT]... LOG...\n"
    "       volantrix-convert --summary [--climb-window W] LOG...\n"
    "       volantrix-convert --climbs [--climb-window W] [--climb-min C] [--climb-join G]\n"
    "                         [--climb-duration D] LOG...\n"
    "       volantrix-convert --help | --version\n";

// Format ids are padded to 12 characters so the captions line up; resize also cuts a longer id to
// 12.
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
        "--climbs      eine Tabelle der Aufwinde (Steigphasen) je Flugabschnitt\n"
        "--climb-window W    Steigen gemittelt über W s, 1 bis 30 (Vorgabe 2)\n"
        "--climb-min C       ein Aufwind steigt mit mindestens C m/s, 0 bis 20, höchstens\n"
        "                    zwei Nachkommastellen (Vorgabe 0.5)\n"
        "--climb-join G      Aufwinde weniger als G s auseinander werden einer, 0 bis 600\n"
        "                    (Vorgabe 10)\n"
        "--climb-duration D  kürzere Aufwinde als D s zählen nicht, 0 bis 3600 (Vorgabe 20)\n"
        "\n"
        "IGC-OPTION (für igc, sonst aus VolantrixTool.ini, Abschnitt [IGC]):\n";
    for (const IgcOption& option : kIgcOptions) {
        std::string name = std::string(option.name) + " TEXT";
        // The longest entry, "--competition-class TEXT", has 24 characters and fits the 26
        // columns.
        name.resize(26, ' ');
        text += "  " + name + option.help + "\n";
    }
    return text;
}

bool IsClimbOption(std::string_view name) {
    return name == "--climb-window" || name == "--climb-min" || name == "--climb-join" ||
           name == "--climb-duration";
}

// A whole number from `least` to `most`, digits only.
std::optional<std::int64_t> WholeIn(std::string_view text, std::int64_t least, std::int64_t most) {
    // At most nine digits keeps stoll far from overflow. Signs, blanks and decimal points are
    // rejected, while leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::int64_t value = std::stoll(std::string(text));
    if (value < least || value > most)
        return std::nullopt;
    return value;
}

// A climb in m/s with at most two decimals, as whole cm/s from 0 to `most`.
std::optional<std::int32_t> CentimetresIn(std::string_view text, std::int32_t most) {
    // Example with most 2000: "1.5" splits into "1" and "5", gives 1 m plus 5 hundredths times 10,
    // so 150. "0.05" gives 5. "1." and "1.234" fail the fraction check, and ".5" fails because the
    // empty whole part is refused.
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 2))
        return std::nullopt;
    // most/100 bounds the whole metres first. The final check catches a fraction that goes beyond:
    // "20.01" gives 2001, which is over 2000.
    const auto metres = WholeIn(whole, 0, most / 100);
    const auto hundredths =
        fraction.empty() ? std::optional<std::int64_t>(0) : WholeIn(fraction, 0, 99);
    if (!metres || !hundredths)
        return std::nullopt;
    const auto centimetres = *metres * 100 + *hundredths * (fraction.size() == 1 ? 10 : 1);
    if (centimetres > most)
        return std::nullopt;
    return static_cast<std::int32_t>(centimetres);
}

// Reads one of the climb options into the rules; an error text names the option and its range.
std::optional<std::string> ParseClimbOption(std::string_view name, std::string_view value,
                                            vx::ClimbRules& rules) {
    const auto wrong = [&](const char* range) {
        return std::optional<std::string>(std::string(name) + " erwartet " + range + ", nicht '" +
                                          std::string(value) + "'");
    };
    // A name that is not one of the four falls through and returns nothing; callers pass only
    // names for which IsClimbOption holds.
    if (name == "--climb-window") {
        const auto seconds = WholeIn(value, vx::kShortestClimbWindow, vx::kLongestClimbWindow);
        if (!seconds)
            return wrong("eine ganze Zahl von 1 bis 30 (s)");
        rules.windowSeconds = static_cast<int>(*seconds);
    } else if (name == "--climb-min") {
        const auto centimetres = CentimetresIn(value, vx::kMostClimbCentimetres);
        if (!centimetres)
            return wrong("eine Zahl von 0 bis 20 mit höchstens zwei Nachkommastellen (m/s)");
        rules.minClimbCentimetres = *centimetres;
    } else if (name == "--climb-join") {
        const auto seconds = WholeIn(value, 0, vx::kLongestJoinSeconds);
        if (!seconds)
            return wrong("eine ganze Zahl von 0 bis 600 (s)");
        rules.joinSeconds = *seconds;
    } else if (name == "--climb-duration") {
        const auto seconds = WholeIn(value, 0, vx::kLongestMinDurationSeconds);
        if (!seconds)
            return wrong("eine ganze Zahl von 0 bis 3600 (s)");
        rules.minDurationSeconds = *seconds;
    }
    return std::nullopt;
}

// Returns an error text for a usage error, or nothing.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options) {
    // Any argument after "--", an empty one, one not starting with '-', and a lone "-" are taken
    // as logs.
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
        // Without '=', a value option takes the next argument whatever it looks like: "--pilot
        // --to" sets the pilot to "--to".
        if (name == "--to" || name == "--firmware" || igcOption || IsClimbOption(name)) {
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
        } else if (name == "--climbs") {
            options.climbs = true;
        } else if (IsClimbOption(name)) {
            if (auto error = ParseClimbOption(name, value, options.climbRules))
                return error;
            options.climbOptions.emplace_back(name);
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--to") {
            // When --to is repeated, the last one counts.
            options.format = vx::FindConversion(value);
            if (!options.format)
                return "Unbekanntes FORMAT '" + std::string(value) + "'";
        } else if (igcOption) {
            options.igcTexts.emplace_back(igcOption, std::string(value));
        } else if (name == "--firmware") {
            try {
                // A bad number becomes a usage error, so the process ends with status 2.
                options.firmwareVersion = vx::ParseInt32(value);
            } catch (const vx::Failure& failure) {
                return failure.Message();
            }
        } else {
            return "Unbekannte Option " + std::string(name);
        }
    }
    // --help and --version skip every further check, even the missing log.
    if (options.help || options.version)
        return std::nullopt;
    // At most one of --to, --summary and --climbs may be given, and at least one is required.
    if (options.format && options.summary)
        return std::string("--to und --summary schließen einander aus");
    if (options.climbs && (options.format || options.summary))
        return std::string(options.format ? "--to" : "--summary") +
               " und --climbs schließen einander aus";
    if (!options.format && !options.summary && !options.climbs)
        return std::string("--to FORMAT fehlt");
    // --climb-window also sets the averaging of --summary; the other climb options matter only to
    // --climbs.
    for (const std::string& name : options.climbOptions) {
        if (name == "--climb-window" && !options.summary && !options.climbs)
            return name + " gilt nur mit --summary oder --climbs";
        if (name != "--climb-window" && !options.climbs)
            return name + " gilt nur mit --climbs";
    }
    if (options.logs.empty())
        return std::string("Kein LOG angegeben");
    return std::nullopt;
}

// The whole settings file is read for this one value.
std::int32_t FirmwareVersionFromSettings() {
    vx::ToolSettings settings;
    vx::LoadToolSettings(settings);
    return settings.FirmwareVersion;
}

// Standard output, whose first failure is remembered: the list of outputs must not get lost
// without a word (a full disk, a closed pipe).
class StandardOutput {
  public:
    // Flushing after each write reports a failure at the write that caused it and makes output
    // appear as it is produced.
    void Write(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            Failed();
    }
    // Closes standard output; false, with a message on standard error, when anything failed.
    bool Close() {
        // stdout is closed even after an earlier failure, and a failing close is remembered too.
        if (std::fclose(stdout) != 0)
            Failed();
        if (error_ == 0)
            return true;
        PrintError("volantrix-convert", "Standardausgabe: " + vx::IoErrorMessage(error_));
        return false;
    }
    // Writes to standard error without checking the result, so failures there never change the
    // exit status.
    static void PrintError(std::string_view what, std::string_view message) {
        std::string line(what);
        line += ": ";
        line += message; // with any NUL byte a log's field brought into it
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

  private:
    // Only the first error is kept; EIO stands in when errno gives no cause.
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
    // Exceptions other than vx::Failure and std::exception leave the loop and end the run.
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
int PrintSummary(const Options& options, StandardOutput& out) {
    // The header is written before any log is read, so it appears even when every log fails. Rows
    // are written as WriteSummaryRows hands them over.
    out.Write(vx::SummaryHeader());
    return ForEachLog(options.logs, [&](const std::string& log) {
        vx::WriteSummaryRows(vx::PathFromUtf8(log), log, options.climbRules.windowSeconds,
                             [&out](std::string_view rows) { out.Write(rows); });
    });
}

// The climb phases of all logs in one table.
int PrintClimbs(const Options& options, StandardOutput& out) {
    // Same scheme as PrintSummary, with the climb rules from the options.
    out.Write(vx::ClimbsHeader());
    return ForEachLog(options.logs, [&](const std::string& log) {
        vx::WriteClimbRows(vx::PathFromUtf8(log), log, options.climbRules,
                           [&out](std::string_view rows) { out.Write(rows); });
    });
}

// The IGC header texts: the settings file's, with those the call gives in their place.
vx::IgcHeaderTexts IgcHeaderTexts(const Options& options) {
    vx::IgcHeaderTexts texts;
    vx::LoadIgcSettings(texts);
    // Entries are applied in call order, so a later text for the same field replaces an earlier
    // one.
    for (const auto& [option, text] : options.igcTexts)
        texts.*option->text = text;
    return texts;
}

// Converts every log; 1 when any failed.
int ConvertAll(const Options& options, StandardOutput& out) {
    // The firmware version and the IGC header are loaded on the first log that needs them and
    // reused for every later log.
    std::optional<std::int32_t> firmwareVersion = options.firmwareVersion;
    std::optional<vx::IgcHeaderTexts> igcHeader;
    std::vector<vx::platform::FileIdentity> written;
    return ForEachLog(options.logs, [&](const std::string& log) {
        // Two logs that name one output: the second must not replace the first.
        const std::filesystem::path logPath = vx::PathFromUtf8(log);
        const std::filesystem::path output = vx::OutputPathOf(*options.format, logPath);
        // Before converting, file identities are compared rather than path texts. An output that
        // does not exist yet has no identity and passes.
        const auto identity = vx::platform::IdentityOf(output);
        if (identity && std::find(written.begin(), written.end(), *identity) != written.end())
            throw vx::Failure("'" + vx::Utf8Text(output.filename()) +
                              "' wurde in diesem Aufruf schon geschrieben");
        if (options.format->usesFirmwareVersion && !firmwareVersion)
            firmwareVersion = FirmwareVersionFromSettings(); // read only when needed
        if (options.format->usesIgcHeader && !igcHeader)
            igcHeader = IgcHeaderTexts(options);
        // value_or gives firmware 0 and empty header texts to formats that do not use them.
        const vx::ConversionResult result = vx::RunConversion(
            *options.format, logPath,
            {firmwareVersion.value_or(0), igcHeader.value_or(vx::IgcHeaderTexts())});
        // The identity is taken after the conversion, when the output file exists.
        if (const auto done = vx::platform::IdentityOf(result.outputPath))
            written.push_back(*done);
        out.Write(vx::Utf8Text(result.outputPath) + "\n");
        if (result.samplesLeftOut > 0) // the output is complete; a note, no failure
            StandardOutput::PrintError(log, vx::LeftOutSamplesNote(result.samplesLeftOut));
    });
}

} // namespace

// Exit status: 2 for a usage error, 1 when any log failed or standard output could not be written,
// else 0.
int main(int argc, char** argv) {
    vx::platform::ReportWriteFailuresAsErrors();
    vx::platform::UseUtf8Console();
    std::vector<std::string> arguments = vx::platform::Utf8Arguments(argc, argv);
    // The pointers point into the strings of `arguments`, which must stay unchanged while utf8Argv
    // is used.
    std::vector<char*> utf8Argv;
    for (std::string& argument : arguments)
        utf8Argv.push_back(argument.data());

    Options options;
    if (const auto error =
            ParseOptions(static_cast<int>(utf8Argv.size()), utf8Argv.data(), options)) {
        // Usage errors go to standard error together with the short usage.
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
        status = PrintSummary(options, out);
    else if (options.climbs)
        status = PrintClimbs(options, out);
    else
        status = ConvertAll(options, out);
    // A failed standard output turns even a fully successful run into status 1.
    return out.Close() ? status : 1;
}
