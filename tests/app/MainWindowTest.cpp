// The main window driven through its menu: setup file commands, settings behaviour, the firmware
// command, the information box and the address window command.

#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "addresses/Unit2.h"
#include "app/Unit1.h"
#include "editor/SetupEditor.h"
#include "setup/SetupRecord.h"
#include "widgets/UpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

using vx::test::ControlStates;
using vx::test::IniValue;
using vx::test::ReadBytes;
using vx::test::ScriptedDialogs;
using vx::test::TestFolder;
using vx::test::Trigger;
using vx::test::WriteBytes;

namespace {

// The bytes a freshly started window's record converts to, as the first test asserts. fromHex
// skips the space, so these are twenty bytes; later tests change single bytes of it by index and
// compare whole records against it.
const QByteArray kFactorySetting = QByteArray::fromHex("013C141401012F0001000000000102010300 0000");
// Compared exactly, runs of spaces included. A started window shows this, and so does a restarted
// one even after the firmware command has stored its choice.
const QString kStartCaption = QStringLiteral("VolantrixTool V0.394 für   brelvik Volantrix ");
// Shown only by the running window right after a successful firmware command; it is never restored
// from the settings file on restart.
const QString kFirmwareCaption = QStringLiteral("VolantrixTool V0.394 für   Volantrix ");
// The error every failed settings write reports; tests count its copies to learn how many writes
// were tried.
const QString kNotWritable = QStringLiteral("In VolantrixTool.ini kann nicht geschrieben werden");

// Twenty bytes that no control offers, each one different.
const QByteArray kOddBytes =
    QByteArray::fromHex("FF80 7F1A 00FE 65C8 0963 4B33 1A99 07F0 E1D2 0AB4");

// Reads the record through vx::ToBytes and copies it into a QByteArray, so tests can compare it in
// hex with spaces and get readable failure output.
QByteArray RecordBytes(TForm1& window) {
    vx::SetupBytes bytes = vx::ToBytes(window.setupRecord());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Loads `path` through "Setup laden/einlesen".
void Load(TForm1& window, ScriptedDialogs& dialogs, const QString& path) {
    // The answer is set before the command runs, since the command asks the dialog seam for a file
    // name while it runs.
    dialogs.Answer(path);
    Trigger(window, "Setupladen1");
}

// Returns what is on disk after the save, not the record, so a comparison checks the bytes the
// save actually wrote into `folder`.
QByteArray SaveInto(TForm1& window, ScriptedDialogs& dialogs, const QString& folder) {
    dialogs.Answer(folder + QStringLiteral("/VOLANTRI.HEX"));
    Trigger(window, "Setupspeichern1");
    return ReadBytes(folder + QStringLiteral("/VOLANTRI.HEX"));
}

// What a window shows that loaded `bytes` as a complete file right after start.
QStringList StatesOfWindowThatLoaded(const QByteArray& bytes, const TestFolder& folder) {
    // A separate window and dialog script serve as the reference: this window has seen nothing but
    // start and one load, so its control states show what `bytes` alone should produce.
    ScriptedDialogs dialogs;
    TForm1 window;
    QString file = folder.file(QStringLiteral("reference.hex"));
    WriteBytes(file, bytes);
    Load(window, dialogs, file);
    return ControlStates(&window.setupEditor());
}

// Looks the control up by object name inside the setup editor only; it yields null when no such
// child exists, so callers verify the pointers before using them.
template <typename T> T* Control(TForm1& window, const char* name) {
    return window.setupEditor().findChild<T*>(QString::fromLatin1(name));
}

// `states` is taken by value, so the caller's list stays as it was. A state is dropped when it
// begins with any prefix; callers end their prefixes with a space, so "Memo10 " drops Memo10's
// line but not a "Memo101 ..." one.
QStringList Without(QStringList states, const QStringList& prefixes) {
    states.removeIf([&](const QString& state) {
        return std::any_of(prefixes.cbegin(), prefixes.cend(),
                           [&](const QString& prefix) { return state.startsWith(prefix); });
    });
    return states;
}

// Sizes the window so that its outer size, frame included, is `width` x `height`, as a user's
// drag of the frame does.
void ResizeOuter(QWidget& window, int width, int height) {
    // The frame is the outer size minus the client size. With a frame of 10 x 30, a request for
    // 700 x 500 resizes the client to 690 x 470.
    QSize frame = window.frameGeometry().size() - window.size();
    window.resize(QSize(width, height) - frame);
}

// One expected menu entry. `name` is matched against the submenu's object name when the entry
// opens a submenu, and against the action's object name otherwise.
struct MenuItem {
    const char* name;
    const char* caption;
    std::vector<MenuItem> items; // a submenu's items
};

} // namespace

// QTEST_MAIN runs these slots in the order they are declared; a slot ending in _data supplies rows
// to the slot of the same name without it.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void savingRightAfterStartWritesTheFactorySetting();
    void menuHoldsEveryItemWithItsCaption();
    void startsWithTheFormGeometryAndCaptionWithoutSettingsFile();
    void loadThenSaveKeepsEveryByte_data();
    void loadThenSaveKeepsEveryByte();
    void emptyFileIsRejectedAndTheFactorySettingFollows();
    void missingFileLeavesRecordAndWindowUnchanged();
    void saveIntoFolderThroughRegularFileFails();
    void saveUnderTypedNameWritesVolantriHexOnly();
    void cancelledDialogsChangeNothing();
    void setupDialogOffersItsFilterAndThePreviousFile();
    void defaultsCommandRestoresFactorySetting();
    void resizeSavesSettingsAndMoveDoesNot();
    void titleBarCloseKeepsLastSavedGeometry();
    void exitSavesGeometryThenCloses();
    void exitWithUnwritableSettingsKeepsRunning();
    void savingNeverReplacesASettingsFileItCannotRead();
    void windowTakesGeometryFromSettingsFile();
    void languageCommandsOnlyStoreTheChoice();
    void firmwareCommandRightAfterStart();
    void firmwareCommandResetsLoadedSetup_data();
    void firmwareCommandResetsLoadedSetup();
    void firmwareCommandPutsIdleAltitudeSpinBackToOne();
    void firmwareCommandWithUnwritableSettingsStopsAfterReset();
    void informationBoxShowsFiveLines();
    void addressWindowIsShownOnceAndKeepsItsValues();
    void closingMainWindowEndsProgramWhileAddressWindowIsOpen();
};

void MainWindowTest::savingRightAfterStartWritesTheFactorySetting() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    // The save goes through the dialog seam into the test folder, and the file read back must
    // equal the factory setting byte for byte.
    QCOMPARE(SaveInto(window, dialogs, folder.path()).toHex(' '), kFactorySetting.toHex(' '));
    // savePresets records the name the save dialog proposed each time it opened.
    QCOMPARE(dialogs.savePresets, QStringList{QStringLiteral("VOLANTRI.HEX")});
    QCOMPARE(dialogs.errors, QStringList());
}

void MainWindowTest::menuHoldsEveryItemWithItsCaption() {
    // Expected menu tree in display order: object name, exact caption, then the items of its
    // submenu. An empty item list means a plain command.
    const std::vector<MenuItem> menus = {
        {"Datei1",
         "Datei",
         {{"Setupladen1", "Setup laden/einlesen", {}},
          {"Setupspeichern1", "Setup speichern", {}},
          {"Proframmbeenden1", "Programm beenden", {}}}},
        {"Einstellungen1",
         "Einstellungen / Settings",
         {{"SetupGrundeinstellung1", "Setup-Grundeinstellung laden", {}},
          {"FirmwareVersiondesVolantrix1",
           "Volantrix Firmware Version einstellen",
           {{"bisV407x1", "Volantrix        ab V. 00x", {}}}},
          {"MLinkAdressenndern1", "M-Link Adressen ändern", {}},
          {"SpracheLanguage1",
           "Sprache / Language",
           {{"deutsch1", "deutsch", {}}, {"english1", "english", {}}}},
          {"IGCAngaben1", "IGC-Angaben…", {}}}},
        {"DatenKonvertierung1",
         "Daten-Konvertierung",
         {{"nachKML2D1", "nach KML 2D", {}},
          {"nachKML3D1", "nach KML 3D mit GPS-Höhe", {}},
          {"nachKMLmitbaromHhe1", "nach KML 3D mit barom. Höhe", {}},
          {"nachGMX1", "nach GPX mit GPS-Höhe", {}},
          {"frSkyplotter1", "für Skyplotter", {}},
          {"nachIGC1", "nach IGC", {}}}},
        {"Hilfe1", "Hilfe", {{"Info1", "Info", {}}, {"Anleitung1", "Anleitung", {}}}},
    };
    // The window writes its settings to folder.settingsFile(), as later tests read back, so every
    // test sets up its folder before any window.
    TestFolder folder;
    TForm1 window;

    // Compares a menu's entries, in order, with the expected items, and descends into submenus.
    std::function<void(const QList<QAction*>&, const std::vector<MenuItem>&)> check =
        [&](const QList<QAction*>& actions, const std::vector<MenuItem>& expected) {
            // A failing QCOMPARE returns from this lambda only; checking the count first also
            // keeps the indexing below in range.
            QCOMPARE(actions.size(), qsizetype(expected.size()));
            for (std::size_t i = 0; i < expected.size(); ++i) {
                QAction* action = actions[qsizetype(i)];
                QMenu* submenu = action->menu();
                // For an entry that opens a submenu, the object name the test expects sits on the
                // QMenu, not on its QAction.
                QString name = submenu ? submenu->objectName() : action->objectName();
                QCOMPARE(name, QString::fromLatin1(expected[i].name));
                QCOMPARE(action->text(), QString::fromUtf8(expected[i].caption));
                QVERIFY(action->isEnabled());
                QVERIFY(!action->isCheckable());
                QVERIFY(!action->isSeparator());
                // The specified items have none; the guide, added after them, opens with F1.
                QCOMPARE(action->shortcut(), name == QStringLiteral("Anleitung1")
                                                 ? QKeySequence(Qt::Key_F1)
                                                 : QKeySequence());
                // Descends when either side has a submenu. An expected submenu that is missing
                // fails here; a real submenu with expected items empty fails the size comparison
                // inside the call.
                if (submenu || !expected[i].items.empty()) {
                    QVERIFY2(submenu, expected[i].name);
                    check(submenu->actions(), expected[i].items);
                }
            }
        };
    // Starts at the menu bar, whose actions are the four top-level menus.
    check(window.menuBar()->actions(), menus);
}

void MainWindowTest::startsWithTheFormGeometryAndCaptionWithoutSettingsFile() {
    TestFolder folder;
    TForm1 window;
    window.show();
    // With no settings file, the window takes this position and outer size.
    QCOMPARE(window.frameGeometry(), QRect(945, 55, 868, 852));
    QCOMPARE(window.windowTitle(), kStartCaption);
    // All three tool settings start at zero when no settings file exists.
    QCOMPARE(window.toolSettings().FirmwareVersion, 0);
    QCOMPARE(window.toolSettings().OptionInt, 0);
    QCOMPARE(window.toolSettings().english, 0);
    // Starting writes nothing.
    QVERIFY(!QFileInfo::exists(folder.settingsFile()));
}

void MainWindowTest::loadThenSaveKeepsEveryByte_data() {
    // Empty means nothing is loaded before `file`.
    QTest::addColumn<QByteArray>("earlier"); // loaded first, if any
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected"); // the record afterwards

    // Even bytes that no control can show are kept unchanged in the record.
    QTest::newRow("20 bytes outside every range") << QByteArray() << kOddBytes << kOddBytes;
    // Only the first twenty bytes of a longer file are taken; the ten extra bytes are ignored.
    QTest::newRow("30 bytes: the first 20 count")
        << QByteArray() << kOddBytes + QByteArray::fromHex("01020304050607080910") << kOddBytes;
    // A short file replaces only the leading bytes: five bytes loaded over the factory record give
    // those five followed by factory bytes 5 to 19, twenty in all.
    QTest::newRow("5 bytes over the factory setting")
        << QByteArray() << QByteArray::fromHex("0908070605")
        << QByteArray::fromHex("0908070605") + kFactorySetting.mid(5);
    // The bytes past a short file come from whatever the record held before, here the earlier odd
    // file, not from the factory setting.
    QTest::newRow("5 bytes over an earlier file")
        << kOddBytes << QByteArray::fromHex("0102030405")
        << QByteArray::fromHex("0102030405") + kOddBytes.mid(5);
    // Byte value 26 is the DOS end-of-file mark; placing it first and inside checks that loading
    // does not stop at it.
    QByteArray withEof = kFactorySetting;
    withEof[0] = withEof[12] = withEof[17] = 26; // 13.0 V and 2.6 Ah
    QTest::newRow("byte 26 first and inside") << QByteArray() << withEof << withEof;
}

void MainWindowTest::loadThenSaveKeepsEveryByte() {
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    // Only the row for the earlier file loads one first.
    if (!earlier.isEmpty()) {
        WriteBytes(folder.file(QStringLiteral("earlier.hex")), earlier);
        Load(window, dialogs, folder.file(QStringLiteral("earlier.hex")));
    }
    WriteBytes(folder.file(QStringLiteral("VOLANTRI.HEX")), file);
    Load(window, dialogs, folder.file(QStringLiteral("VOLANTRI.HEX")));

    // First the record, then the controls: they must show what a window that loaded `expected`
    // directly shows.
    QCOMPARE(RecordBytes(window).toHex(' '), expected.toHex(' '));
    QCOMPARE(ControlStates(&window.setupEditor()), StatesOfWindowThatLoaded(expected, folder));
    // Saving into a subfolder keeps the input VOLANTRI.HEX apart from the output file with the
    // same fixed name.
    QDir(folder.path()).mkdir(QStringLiteral("out"));
    QString out = folder.file(QStringLiteral("out"));
    // A second save over the file just written must give the same bytes, so saving leaves the
    // record as it was and replaces the file.
    QCOMPARE(SaveInto(window, dialogs, out).toHex(' '), expected.toHex(' '));
    QCOMPARE(SaveInto(window, dialogs, out).toHex(' '), expected.toHex(' '));
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(dialogs.informations, QStringList());
}

// The odd bytes are loaded first, so the result shows that an empty file resets the record to the
// factory setting rather than keeping what came before.
void MainWindowTest::emptyFileIsRejectedAndTheFactorySettingFollows() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    WriteBytes(folder.file(QStringLiteral("odd.hex")), kOddBytes);
    Load(window, dialogs, folder.file(QStringLiteral("odd.hex")));
    WriteBytes(folder.file(QStringLiteral("empty.hex")), QByteArray());
    Load(window, dialogs, folder.file(QStringLiteral("empty.hex")));

    // An empty file counts as invalid and is reported as information, not as an error.
    QCOMPARE(dialogs.informations,
             QStringList{QStringLiteral("Keine gültige Volantrix Setup-Datei!")});
    QCOMPARE(RecordBytes(window).toHex(' '), kFactorySetting.toHex(' '));
    // A fresh window is the reference for what the factory setting looks like in the controls.
    TForm1 fresh;
    QCOMPARE(ControlStates(&window.setupEditor()), ControlStates(&fresh.setupEditor()));
}

void MainWindowTest::missingFileLeavesRecordAndWindowUnchanged() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    WriteBytes(folder.file(QStringLiteral("odd.hex")), kOddBytes);
    Load(window, dialogs, folder.file(QStringLiteral("odd.hex")));
    QStringList shown = ControlStates(&window.setupEditor());

    // A missing file produces one error and no information, and both the record and the controls
    // keep the odd bytes.
    Load(window, dialogs, folder.file(QStringLiteral("GIBTSNICHT.HEX")));
    QCOMPARE(dialogs.errors, QStringList{QStringLiteral("Datei nicht gefunden")});
    QCOMPARE(RecordBytes(window).toHex(' '), kOddBytes.toHex(' '));
    QCOMPARE(ControlStates(&window.setupEditor()), shown);
    QCOMPARE(dialogs.informations, QStringList());
}

// Uses a regular file as if it were a folder, so creating the save file fails at the operating
// system.
void MainWindowTest::saveIntoFolderThroughRegularFileFails() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    WriteBytes(folder.file(QStringLiteral("plain")), "x");
    dialogs.Answer(folder.file(QStringLiteral("plain/VOLANTRI.HEX")));
    Trigger(window, "Setupspeichern1");
    QCOMPARE(dialogs.errors, QStringList{QStringLiteral("E/A-Fehler 20")}); // ENOTDIR
    // The failed save leaves no file behind; only "plain" is in the folder.
    QCOMPARE(folder.Listing(), QStringList{QStringLiteral("plain")});
    QCOMPARE(RecordBytes(window).toHex(' '), kFactorySetting.toHex(' '));
}

// Whatever name is typed, the save writes the fixed file name in the chosen folder.
void MainWindowTest::saveUnderTypedNameWritesVolantriHexOnly() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    // This longer file must end up exactly twenty bytes long, so the save truncates it instead of
    // writing over its start.
    WriteBytes(folder.file(QStringLiteral("VOLANTRI.HEX")), "an older setup, longer than 20 bytes");
    dialogs.Answer(folder.file(QStringLiteral("meinsetup.bin")));
    Trigger(window, "Setupspeichern1");
    dialogs.Answer(folder.file(QStringLiteral("anderer.hex")));
    Trigger(window, "Setupspeichern1");

    // Neither typed name appears on disk.
    QCOMPARE(folder.Listing(), QStringList{QStringLiteral("VOLANTRI.HEX")});
    QCOMPARE(ReadBytes(folder.file(QStringLiteral("VOLANTRI.HEX"))).toHex(' '),
             kFactorySetting.toHex(' '));
    // The dialog proposes the fixed name every time, whatever was typed before.
    QCOMPARE(dialogs.savePresets,
             (QStringList{QStringLiteral("VOLANTRI.HEX"), QStringLiteral("VOLANTRI.HEX")}));
}

// Answer(std::nullopt) stands for a cancelled dialog.
void MainWindowTest::cancelledDialogsChangeNothing() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    WriteBytes(folder.file(QStringLiteral("odd.hex")), kOddBytes);
    Load(window, dialogs, folder.file(QStringLiteral("odd.hex")));
    dialogs.Answer(std::nullopt);
    Trigger(window, "Setupladen1");
    dialogs.Answer(std::nullopt);
    Trigger(window, "Setupspeichern1");
    QCOMPARE(RecordBytes(window).toHex(' '), kOddBytes.toHex(' '));
    // The cancelled save creates no file.
    QCOMPARE(folder.Listing(), QStringList{QStringLiteral("odd.hex")});
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(dialogs.informations, QStringList());
    // The scripted dialogs report no unanswered request.
    QCOMPARE(dialogs.unanswered, 0);
}

void MainWindowTest::setupDialogOffersItsFilterAndThePreviousFile() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    QString first = folder.file(QStringLiteral("A.HEX"));
    WriteBytes(first, kOddBytes);
    Load(window, dialogs, first);
    dialogs.Answer(std::nullopt);
    Trigger(window, "Setupladen1");

    // One request from the load and one from the cancelled second attempt.
    QCOMPARE(dialogs.openRequests.size(), 2);
    for (const ScriptedDialogs::OpenRequest& request : dialogs.openRequests)
        QCOMPARE(request.filter, QStringLiteral("Volantrix Setup-Datei (VOLANTRI.HEX)|VOLANTRI.HEX|"
                                                "Alle HEX-Dateien|*.HEX|Alle Dateien (*.*)|*.*"));
    // The first dialog has no previous file; the second is offered the file loaded before it.
    QCOMPARE(dialogs.openRequests[0].previous, QString());
    QCOMPARE(dialogs.openRequests[1].previous, first);
}

void MainWindowTest::defaultsCommandRestoresFactorySetting() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    WriteBytes(folder.file(QStringLiteral("odd.hex")), kOddBytes);
    Load(window, dialogs, folder.file(QStringLiteral("odd.hex")));
    // The defaults command only resets the record and the controls; the folder listing shows it
    // writes no setup file.
    Trigger(window, "SetupGrundeinstellung1");
    QCOMPARE(RecordBytes(window).toHex(' '), kFactorySetting.toHex(' '));
    TForm1 fresh;
    QCOMPARE(ControlStates(&window.setupEditor()), ControlStates(&fresh.setupEditor()));
    QCOMPARE(folder.Listing(), QStringList{QStringLiteral("odd.hex")});
}

// A resize writes every setting key, position included.
void MainWindowTest::resizeSavesSettingsAndMoveDoesNot() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    window.show();
    ResizeOuter(window, 700, 500);
    const QString ini = folder.settingsFile();
    // Top and Left are still the start position at this point, because no move has happened.
    const std::pair<const char*, const char*> saved[] = {
        {"Top", "55"},       {"Left", "945"},    {"Width", "700"}, {"Height", "500"},
        {"FW_Version", "0"}, {"OptionInt", "0"}, {"english", "0"}};
    for (const auto& [key, value] : saved)
        QCOMPARE(IniValue(ini, QString::fromLatin1(key)),
                 std::optional(QString::fromLatin1(value)));

    // A move alone writes nothing, so Left keeps its old value.
    window.move(100, 120);
    QCOMPARE(IniValue(ini, QStringLiteral("Left")), std::optional(QStringLiteral("945")));
    // The next resize writes the position that the move set.
    ResizeOuter(window, 640, 480);
    QCOMPARE(IniValue(ini, QStringLiteral("Left")), std::optional(QStringLiteral("100")));
    QCOMPARE(IniValue(ini, QStringLiteral("Top")), std::optional(QStringLiteral("120")));
    QCOMPARE(IniValue(ini, QStringLiteral("Width")), std::optional(QStringLiteral("640")));
    QCOMPARE(dialogs.errors, QStringList());
}

// The inner block destroys the window before the restart reads the settings.
void MainWindowTest::titleBarCloseKeepsLastSavedGeometry() {
    TestFolder folder;
    {
        TForm1 window;
        window.show();
        ResizeOuter(window, 700, 500);
        window.move(100, 120);
        // Closing by the title bar writes no settings here: the restart shows the size the resize
        // saved but not the later move.
        QVERIFY(window.close());
    }
    TForm1 restarted;
    restarted.show();
    QCOMPARE(restarted.frameGeometry(), QRect(945, 55, 700, 500));
}

void MainWindowTest::exitSavesGeometryThenCloses() {
    TestFolder folder;
    {
        ScriptedDialogs dialogs;
        TForm1 window;
        window.show();
        window.move(100, 120);
        // The exit command writes the current position and then hides the window.
        Trigger(window, "Proframmbeenden1");
        QVERIFY(!window.isVisible());
        QCOMPARE(dialogs.errors, QStringList());
    }
    TForm1 restarted;
    restarted.show();
    // The moved position with the default size, since no resize happened.
    QCOMPARE(restarted.frameGeometry(), QRect(100, 120, 868, 852));
}

void MainWindowTest::exitWithUnwritableSettingsKeepsRunning() {
    TestFolder folder;
    WriteBytes(folder.file(QStringLiteral("plain")), "x");
    // The config location now lies under the regular file "plain", so no settings file can be
    // created there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.file(QStringLiteral("plain/config"))));
    ScriptedDialogs dialogs;
    TForm1 window;
    window.show();
    Trigger(window, "Proframmbeenden1");
    // A failed write on exit reports one error and keeps the window open.
    QCOMPARE(dialogs.errors, QStringList{kNotWritable});
    QVERIFY(window.isVisible());
    // A resize reports the same failure and the window keeps its new size.
    ResizeOuter(window, 700, 500);
    QCOMPARE(dialogs.errors, (QStringList{kNotWritable, kNotWritable}));
    QCOMPARE(window.frameGeometry().size(), QSize(700, 500));
    // Closing by the title bar still ends it.
    QVERIFY(window.close());
    QCOMPARE(dialogs.errors.size(), 2);
}

void MainWindowTest::savingNeverReplacesASettingsFileItCannotRead() {
    // Larger than any settings file: the tool cannot read it, so a save would lose its entries.
    TestFolder folder;
    // Holds a section the tool does not use beside one it does, then a comment line that is padded
    // below.
    QByteArray content = "[Mine]\r\nColour=blue\r\n[Top]\r\nTop=40\r\n;";
    // The padding makes the file content.size() + (1048577 - content.size() - 2) + 2 = 1048577
    // bytes, one byte over 1 MiB, ending in CRLF.
    content += QByteArray(1024 * 1024 + 1 - content.size() - 2, 'c') + "\r\n";
    WriteBytes(folder.settingsFile(), content);
    ScriptedDialogs dialogs;
    TForm1 window;
    window.show();
    // Top=40 in the file is not applied, so the file was not read.
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(945, 55)); // not read
    // Language choice, resize and exit each try a write, and each reports the same error.
    Trigger(window, "english1");
    ResizeOuter(window, 700, 500);
    Trigger(window, "Proframmbeenden1");
    QCOMPARE(dialogs.errors, (QStringList{kNotWritable, kNotWritable, kNotWritable}));
    QVERIFY(window.isVisible());
    // The file stays byte for byte as written.
    QVERIFY(ReadBytes(folder.settingsFile()) == content);
}

void MainWindowTest::windowTakesGeometryFromSettingsFile() {
    TestFolder folder;
    // Top is given in hex, and a second Width sits under the [Other] section; each key is read
    // only from the section of its own name.
    WriteBytes(folder.settingsFile(), "[Top]\r\nTop=0x20\r\n[Left]\r\nLeft=-100\r\n[Other]\r\n"
                                      "Width=300\r\n[Width]\r\nWidth=600\r\n[Height]\r\n"
                                      "Height=400\r\n[OptionInt]\r\nOptionInt=1\r\n");
    TForm1 window;
    window.show();
    // Negative and hex values are both taken: -100 for Left, 0x20 read as 32 for Top.
    QCOMPARE(window.toolSettings().left, -100);
    QCOMPARE(window.toolSettings().top, 32);
    // 600 from [Width], not 300 from [Other].
    QCOMPARE(window.toolSettings().width, 600);
    QCOMPARE(window.toolSettings().height, 400);
    // Shown at that place moved into the screen: 100 pixels of it would be off to the left.
    QCOMPARE(window.frameGeometry(), QRect(0, 32, 600, 400));
    QCOMPARE(window.toolSettings().OptionInt, 1);
}

void MainWindowTest::languageCommandsOnlyStoreTheChoice() {
    TestFolder folder;
    // LF line endings and a value outside 0 and 1.
    WriteBytes(folder.settingsFile(), "[english]\nenglish=7\n");
    ScriptedDialogs dialogs;
    const QString ini = folder.settingsFile();
    {
        TForm1 window;
        window.show();
        ResizeOuter(window, 700, 500);
        // A resize writes every key, yet english keeps the value 7 that was read.
        QCOMPARE(IniValue(ini, QStringLiteral("english")), std::optional(QStringLiteral("7")));
        Trigger(window, "english1");
        // The language command writes only its choice, 1 for english.
        QCOMPARE(IniValue(ini, QStringLiteral("english")), std::optional(QStringLiteral("1")));
    }
    TForm1 restarted;
    // The restarted window reads english = 1 but still shows German captions and menus and the
    // factory record.
    QCOMPARE(restarted.toolSettings().english, 1);
    QCOMPARE(restarted.windowTitle(), kStartCaption);
    QCOMPARE(restarted.menuBar()->actions().first()->text(), QStringLiteral("Datei"));
    QCOMPARE(RecordBytes(restarted).toHex(' '), kFactorySetting.toHex(' '));
    Trigger(restarted, "deutsch1");
    // Choosing deutsch writes 0.
    QCOMPARE(IniValue(ini, QStringLiteral("english")), std::optional(QStringLiteral("0")));
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(dialogs.informations, QStringList());
}

void MainWindowTest::firmwareCommandRightAfterStart() {
    TestFolder folder;
    // OptionInt starts as 1 so the test can see the firmware command write it back as 0.
    WriteBytes(folder.settingsFile(), "[OptionInt]\nOptionInt=1\n");
    const QString ini = folder.settingsFile();
    {
        ScriptedDialogs dialogs;
        TForm1 window;
        // The command writes FW_Version=1 and OptionInt=0, switches the caption, and resets the
        // record to the factory setting.
        Trigger(window, "bisV407x1");
        QCOMPARE(window.windowTitle(), kFirmwareCaption);
        QCOMPARE(IniValue(ini, QStringLiteral("FW_Version")), std::optional(QStringLiteral("1")));
        QCOMPARE(IniValue(ini, QStringLiteral("OptionInt")), std::optional(QStringLiteral("0")));
        QCOMPARE(RecordBytes(window).toHex(' '), kFactorySetting.toHex(' '));
        auto* checkBox4 = Control<QCheckBox>(window, "CheckBox4");
        auto* memo13 = Control<QLineEdit>(window, "Memo13");
        auto* checkBox5 = Control<QCheckBox>(window, "CheckBox5");
        auto* memo15 = Control<QLineEdit>(window, "Memo15");
        QVERIFY(checkBox4 && memo13 && checkBox5 && memo15);
        QVERIFY(!checkBox4->isChecked());
        QCOMPARE(memo13->text(), QStringLiteral("3"));
        QVERIFY(checkBox5->isChecked());
        QCOMPARE(memo15->text(), QString());
        QCOMPARE(dialogs.informations, QStringList());
        QCOMPARE(dialogs.errors, QStringList());
        // A second time changes nothing further.
        QStringList shown = ControlStates(&window.setupEditor());
        Trigger(window, "bisV407x1");
        QCOMPARE(ControlStates(&window.setupEditor()), shown);
        QCOMPARE(window.windowTitle(), kFirmwareCaption);
    }
    // Only the stored firmware version survives a restart; the caption is the start caption again.
    TForm1 restarted;
    QCOMPARE(restarted.windowTitle(), kStartCaption);
    QCOMPARE(restarted.toolSettings().FirmwareVersion, 1);
}

void MainWindowTest::firmwareCommandResetsLoadedSetup_data() {
    // Which byte of the factory setting the loaded file changes, the value put there, and byte 13
    // of the record after the command.
    QTest::addColumn<int>("byteIndex");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("byte13After");

    // Relative values with the extra announcement at every 5th: mode 2 stays, the extra goes.
    QTest::newRow("byte 13 = 6") << 13 << 6 << 2;
    QTest::newRow("byte 13 = 3") << 13 << 3 << 1;
    // With only byte 18 changed, byte 13 is still reset to 1.
    QTest::newRow("capacity alarm 50 %") << 18 << 50 << 1;
}

void MainWindowTest::firmwareCommandResetsLoadedSetup() {
    QFETCH(int, byteIndex);
    QFETCH(int, loaded);
    QFETCH(int, byte13After);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    QByteArray file = kFactorySetting;
    // `loaded` fits in one byte in every row.
    file[byteIndex] = char(loaded);
    file[17] = char(0x85); // something the reset must undo in a group it presents again
    WriteBytes(folder.file(QStringLiteral("setup.hex")), file);
    Load(window, dialogs, folder.file(QStringLiteral("setup.hex")));
    auto* spin9 = Control<vx::ui::UpDown>(window, "UpDown9");
    auto* checkBox4 = Control<QCheckBox>(window, "CheckBox4");
    auto* memo10 = Control<QLineEdit>(window, "Memo10");
    auto* checkBox5 = Control<QCheckBox>(window, "CheckBox5");
    auto* memo15 = Control<QLineEdit>(window, "Memo15");
    QVERIFY(spin9 && checkBox4 && memo10 && checkBox5 && memo15);
    // Kept to show that the reset leaves this spin alone when a file was loaded.
    const int spinBefore = spin9->position();

    Trigger(window, "bisV407x1");
    // Expected record: the factory setting with only byte 13 replaced by byte13After, so the 0x85
    // at byte 17 is undone too.
    QByteArray expected = kFactorySetting;
    expected[13] = char(byte13After);
    QCOMPARE(RecordBytes(window).toHex(' '), expected.toHex(' '));
    QVERIFY(!checkBox4->isChecked());
    QCOMPARE(memo10->text(), QString());
    QCOMPARE(spin9->position(), spinBefore);
    QVERIFY(checkBox5->isChecked());
    QCOMPARE(memo15->text(), QString());
    // Every group other than Setup 13 shows what a fresh start shows for the same record.
    const QStringList setup13 = {QStringLiteral("CheckBox4 "), QStringLiteral("Memo10 "),
                                 QStringLiteral("RadioButton21 "),
                                 QStringLiteral("RadioButton22 ")};
    // Outside Setup 13, the controls must equal those of a window that loaded the expected record
    // directly.
    QCOMPARE(Without(ControlStates(&window.setupEditor()), setup13),
             Without(StatesOfWindowThatLoaded(expected, folder), setup13));
}

void MainWindowTest::firmwareCommandPutsIdleAltitudeSpinBackToOne() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    window.show();
    auto* spin = Control<vx::ui::UpDown>(window, "UpDown9");
    QVERIFY(spin);
    // Two clicks on the up button move the spin from 1 to 3.
    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    QCOMPARE(spin->position(), 3);
    // The record field reads 1 while the spin shows 3, and it is still 1 after the command.
    QCOMPARE(int(window.setupRecord().IntegralVarioAnnouncements), 1);

    Trigger(window, "bisV407x1");
    // Without a loaded file the command does put the spin back to 1.
    QCOMPARE(spin->position(), 1);
    QCOMPARE(int(window.setupRecord().IntegralVarioAnnouncements), 1);
}

void MainWindowTest::firmwareCommandWithUnwritableSettingsStopsAfterReset() {
    TestFolder folder;
    WriteBytes(folder.file(QStringLiteral("odd.hex")), kOddBytes);
    WriteBytes(folder.file(QStringLiteral("plain")), "x");
    // Writing settings fails, as in the exit test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.file(QStringLiteral("plain/config"))));
    ScriptedDialogs dialogs;
    TForm1 window;
    Load(window, dialogs, folder.file(QStringLiteral("odd.hex")));
    QStringList shown = ControlStates(&window.setupEditor());

    Trigger(window, "bisV407x1");
    // The failed write is reported once, and the command stops there.
    QCOMPARE(dialogs.errors, QStringList{kNotWritable});
    // The new values are kept in memory although they were not written.
    QCOMPARE(window.toolSettings().FirmwareVersion, 1);
    QCOMPARE(window.toolSettings().OptionInt, 0);
    // The record is already reset to the factory setting before the write is tried.
    QCOMPARE(RecordBytes(window).toHex(' '), kFactorySetting.toHex(' '));
    // Caption and controls are not updated: they still show the odd file, so they no longer match
    // the record.
    QCOMPARE(window.windowTitle(), kStartCaption);
    QCOMPARE(ControlStates(&window.setupEditor()), shown);
}

void MainWindowTest::informationBoxShowsFiveLines() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    Trigger(window, "Info1");
    // Five lines joined by "\r", in one information box.
    QCOMPARE(
        dialogs.informations,
        QStringList{QStringLiteral("VolantrixTool für brelvik Variometer Volantrix\r"
                                   "V0.394\r"
                                   "Zur Setup-Erstellung und Konvertierung der Logger-Daten\r"
                                   "© brelvik\r"
                                   "Download unter User Info bei https://www.brelvik.example")});
    // Showing the box changes neither the record nor the settings file.
    QCOMPARE(RecordBytes(window).toHex(' '), kFactorySetting.toHex(' '));
    QVERIFY(!QFileInfo::exists(folder.settingsFile()));
}

void MainWindowTest::addressWindowIsShownOnceAndKeepsItsValues() {
    TestFolder folder;
    TForm1 window;
    TForm2 addresses;
    // The address window is passed in, so the test holds the instance that the command shows.
    window.SetAddressWindow(&addresses);
    window.show();
    // Showing the main window does not show the address window.
    QVERIFY(!addresses.isVisible());
    auto* spin = addresses.findChild<vx::ui::UpDown*>(QStringLiteral("UpDown3"));
    QVERIFY(spin);

    Trigger(window, "MLinkAdressenndern1");
    QVERIFY(addresses.isVisible());
    // One click changes the address value shown in Memo3 and stored in bytes[2].
    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    addresses.close();
    QVERIFY(!addresses.isVisible());
    // Triggered twice after closing: it must show the same window again, not open a second one.
    Trigger(window, "MLinkAdressenndern1");
    Trigger(window, "MLinkAdressenndern1");

    QVERIFY(addresses.isVisible());
    int shownAddressWindows = 0;
    for (QWidget* topLevel : QApplication::topLevelWidgets())
        shownAddressWindows += qobject_cast<TForm2*>(topLevel) && topLevel->isVisible();
    QCOMPARE(shownAddressWindows, 1);
    // The value set before closing is still in both the record and the text box.
    QCOMPARE(int(addresses.addressRecord().bytes[2]), 3);
    QCOMPARE(addresses.findChild<QLineEdit*>(QStringLiteral("Memo3"))->text(), QStringLiteral("3"));
}

void MainWindowTest::closingMainWindowEndsProgramWhileAddressWindowIsOpen() {
    TestFolder folder;
    TForm1 window;
    TForm2 addresses;
    window.SetAddressWindow(&addresses);
    window.show();
    Trigger(window, "MLinkAdressenndern1");
    QVERIFY(addresses.isVisible());
    // Closed by the title bar from inside the running program: the event loop ends.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    // exec returns 0 once the main window closes, even with the address window still open.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
    // A title-bar close without any resize writes no settings file.
    QVERIFY(!QFileInfo::exists(folder.settingsFile()));
}

// QTEST_MAIN supplies main and the QApplication the tests use. The .moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
