// Every message the programs show is explained in the guide's table of messages: the sources
// are read for the texts handed to failures, message boxes, status lines and the command
// line's errors, and each fixed piece must stand in the table's first column.

#include "MessageScan.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = VX_SOURCE_ROOT;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Where the programs hand a text to the user.
vx::test::MessageSinks ProgramSinks(const fs::path& root) {
    vx::test::MessageSinks sinks;
    sinks.functions = vx::test::DialogSeamMessageFunctions(root / "src/widgets/Dialogs.h");
    // A failure's text ends the command in the error box or as "LOG: MESSAGE"; the viewer's
    // notice in place of the track; Qt's message boxes, if one is used outside the seam.
    for (const char* name : {"Failure", "PrintError", "showNothing", "showMessage", "information",
                             "warning", "critical", "question"})
        sinks.functions.insert(name);
    // The failures of a part of their own: LogbookError(...).
    sinks.functionEndings = {"Error", "Failure"};
    sinks.statusObjects = {"status"};
    sinks.returningFolders = {"src/cli/"};
    return sinks;
}

std::vector<std::string> Texts(const std::vector<vx::test::MessagePiece>& pieces) {
    std::vector<std::string> texts;
    for (const auto& piece : pieces)
        texts.push_back(piece.text);
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(GuideMessages, ScanFindsTheTextsOfEveryKindOfMessage) {
    vx::test::TempDir dir;
    const fs::path root = dir.path();
    Write(root / "src/widgets/Dialogs.h",
          "class Dialogs {\n  public:\n    virtual ~Dialogs() = default;\n"
          "    virtual std::optional<QString> OpenFile(QWidget*, const QString& filter) = 0;\n"
          "    virtual void Information(QWidget* parent, const QString& text) = 0;\n"
          "    virtual bool Ask(QWidget* parent, const QString& question) = 0;\n};\n");
    Write(
        root / "src/core/Thing.cpp",
        "#include \"Thing.h\" // \"Kein Text\"\n"
        "namespace {\n"
        "const QString kNote = QStringLiteral(\"Karte ist \" \"schreibgeschützt\");\n"
        "std::string Reason(int n) { return \"Akku leer bei \" + std::to_string(n) + \" V\"; }\n"
        "QStringList Result::report() const { return {QStringLiteral(\"Import abgebrochen.\")}; }\n"
        "QString Result::open() {\n" +
            Repeated("    count = count + 1;\n", 30) +
            "    Exec(QStringLiteral(\"PRAGMA journal_mode = WAL\"));\n    return {};\n}\n"
            "}\n"
            "void Load(const std::string& field) {\n"
            "    // throw Failure(\"Nur ein Kommentar\");\n"
            "    if (field.empty()) throw vx::Failure(\"'\" + field + \"' ist kaputt\");\n"
            "    QString message = QStringLiteral(\"Fertig:\\r%1 Flüge\").arg(3);\n"
            "    message += QStringLiteral(\"\\rUnd noch etwas\");\n"
            "    CurrentDialogs().Information(this, message);\n"
            "    CurrentDialogs().Ask(this, kNote);\n"
            "    CurrentDialogs().Information(this, result.report().join('\\r'));\n"
            "    QString text = QStringLiteral(\"Ein Text im Fenster\");\n"
            "    CurrentDialogs().Information(this, text + logbook.open());\n"
            "    QStringList choices;\n    choices << QStringLiteral(\"Anderer Ordner\");\n"
            "    CurrentDialogs().Ask(this, choices.join(','));\n"
            "    const auto found = Pick(QStringLiteral(\"Kein Text hier\"));\n"
            "    CurrentDialogs().Ask(this, found);\n"
            "    throw Failure(Reason(4));\n"
            "    label->setText(QStringLiteral(\"Beschriftung Text\"));\n"
            "    statusText_->setText(QStringLiteral(\"%1 konnte nicht gelesen werden.\"));\n"
            "    showPage(QStringLiteral(\"Keine Meldung\"));\n"
            "    dialog.OpenFile(this, QStringLiteral(\"Alle Dateien|*.*\"));\n"
            "    char quote = '\"'; Unused(\"Auch keine Meldung\");\n"
            "}\n");
    Write(
        root / "src/cli/main.cpp",
        "std::optional<std::string> Parse(std::string_view name) {\n"
        "    if (name.empty()) return \"Option \" + std::string(name) + \" braucht einen Wert\";\n"
        "    return std::nullopt;\n}\n");
    const auto pieces = vx::test::ScanMessages(root, ProgramSinks(root));
    EXPECT_EQ(Texts(pieces),
              (std::vector<std::string>{
                  "' ist kaputt", "Akku leer bei", "Anderer Ordner", "Ein Text im Fenster",
                  "Fertig:", "Flüge", "Import abgebrochen.", "Karte ist schreibgeschützt", "Option",
                  "Und noch etwas", "braucht einen Wert", "konnte nicht gelesen werden."}));

    // A table that holds all but one names exactly that one, with where it comes from.
    const std::string table = "| Meldung | Bedeutung |\n|---|---|\n"
                              "| `'…' ist kaputt` | x |\n| Akku leer bei … V | x |\n"
                              "| Fertig: … Flüge Und noch etwas | x |\n"
                              "| Import abgebrochen. | x |\n"
                              "| Ein Text im Fenster (Knopf „Anderer Ordner“) | x |\n"
                              "| `Option … braucht einen Wert` | x |\n"
                              "| … konnte nicht gelesen werden. | x |\n";
    const auto missing = vx::test::MissingFrom(table, pieces);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].text, "Karte ist schreibgeschützt");
    EXPECT_EQ(missing[0].file, "src/core/Thing.cpp:3");
    // The second column does not count.
    EXPECT_EQ(vx::test::MissingFrom("| x | Karte ist schreibgeschützt |\n", {missing[0]}).size(),
              1u);
}

TEST(GuideMessages, EveryMessageOfTheProgramsIsInTheGuidesTable) {
    const auto pieces = vx::test::ScanMessages(kRoot, ProgramSinks(kRoot));
    // The scan sees the known messages of every kind, so an empty scan cannot pass.
    const std::vector<std::string> texts = Texts(pieces);
    for (const char* known :
         {"Keine gültige Volantrix Setup-Datei!", "' ist kein gültiger Integerwert",
          "Datei nicht gefunden", "Fertig mit Konvertierung nach:", "kann nicht geschrieben werden",
          "Die Anleitung ist nicht da: sie gehört in den Ordner „anleitung“ neben dem Programm "
          "oder nach /usr/"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), known), texts.end()) << known;

    const auto missing =
        vx::test::MissingFrom(Read(kRoot / "docs/anleitung/08-meldungen.md"), pieces);
    std::string report;
    for (const auto& piece : missing)
        report += "  \"" + piece.text + "\" (" + piece.file + ")\n";
    EXPECT_TRUE(missing.empty()) << "not in the guide's table of messages:\n" << report;
}

} // namespace
