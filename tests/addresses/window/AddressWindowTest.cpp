// The address window: rows moved with their arrows, the reset, and the save of "ADRESSEN.HEX".

#include "support/ScriptedDialogs.h"

#include "addresses/Unit2.h"
#include "widgets/UpDown.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using vx::test::ReadBytes;
using vx::test::ScriptedDialogs;
using vx::test::TestFolder;
using vx::test::WriteBytes;

namespace {

// Eleven bytes, one per row in row order. Row k starts at k - 1, so a save right after start
// writes the bytes 0 through 10.
const QByteArray kDefaultAddresses = QByteArray::fromHex("000102030405060708090A");

// Finds a row's arrow control by the object name "UpDown" plus the 1-based row number. A row
// outside 1 to 11 finds nothing and gives null.
vx::ui::UpDown* Spin(TForm2& window, int row) {
    return window.findChild<vx::ui::UpDown*>(QStringLiteral("UpDown%1").arg(row));
}

// Finds a row's text box the same way, by the object name "Memo" plus the row number.
QLineEdit* Memo(TForm2& window, int row) {
    return window.findChild<QLineEdit*>(QStringLiteral("Memo%1").arg(row));
}

// Clicks the chosen arrow button once per step. Clicks past a row's end are still sent, which the
// end tests need to show that the value then stays put.
void Press(vx::ui::UpDown* spin, vx::ui::UpDownButton arrow, int times) {
    QToolButton* button = arrow == vx::ui::UpDownButton::Up ? spin->upButton() : spin->downButton();
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
}

// Queues chosenPath as the next save dialog's answer and clicks Button1. It then reads
// ADRESSEN.HEX from chosenPath's folder rather than chosenPath itself, because the window writes
// under that fixed name whatever name was typed; for example, ".../x" is read back as
// ".../ADRESSEN.HEX".
QByteArray SaveInto(TForm2& window, ScriptedDialogs& dialogs, const QString& chosenPath) {
    dialogs.Answer(chosenPath);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    return ReadBytes(QFileInfo(chosenPath).absolutePath() + QStringLiteral("/ADRESSEN.HEX"));
}

// Gives each row as "text@position", such as "3@3" for row 4 at start. One comparison then checks
// both the text and the arrow control's position of all eleven rows.
QStringList Shown(TForm2& window) {
    QStringList texts;
    for (int row = 1; row <= 11; ++row)
        texts << Memo(window, row)->text() + QLatin1Char('@') +
                     QString::number(Spin(window, row)->position());
    return texts;
}

} // namespace

// Each slot builds its own window, folder and scripted dialogs, so no state carries over from one
// test to the next.
class AddressWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void showsItsTitleTextsAndPlace();
    void savingRightAfterStartWritesTheDefaultAddresses();
    void rowsStopAtTheirEnds_data();
    void rowsStopAtTheirEnds();
    void lastRowReachesHundredAndSavesIt();
    void textBoxesTakeNoTyping();
    void resetShowsTheDefaultsAgain();
    void hidingAndShowingKeepsTheAddresses();
    void saveUnderTypedNameWritesAdressenHexOnly();
    void failedOrCancelledSaveWritesNothing();
};

void AddressWindowTest::showsItsTitleTextsAndPlace() {
    const std::pair<const char*, const char*> texts[] = {
        {"Label15", "Adresse"},
        {"Label1", "Empfängerspannung"},
        {"Label2", "LQI"},
        {"Label10", "verbrauchte Kapazität Motorakku"},
        {"Label3", "Motorstrom"},
        {"Label4", "Motorspannung"},
        {"Label5", "Temperatur"},
        {"Label6", "Barometrische Höhe"},
        {"Label8", "Vario-Höhenänderung"},
        {"Label7", "Pitot-Speed"},
        {"Label14", "GPS- Höhe"},
        {"Label16", "GPS-Geschwindigkeit"},
        {"Label11", "Bitte beachten:"},
        {"Label9", "Nur für M-Link Volantrix bei Verwendung  brelvik-fremder Sensoren."},
        {"Label12", "Datei ADRESSEN.HEX auf micro-SD speichen und in Ground Unit "},
        {"Label13", "einstecken. Das Adressen-Setup wird dann beim Einschalten geladen."},
    };
    // The checks on captions and child geometry run before the window is ever shown.
    TForm2 window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Option: Freies Adressen-Setup für M-Link"));
    for (const auto& [name, text] : texts) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString::fromUtf8(text));
    }
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("Button2"))->text(),
             QStringLiteral("Adressen auf Grundeinstellung für brelvik Volantrix KX setzen"));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("Button1"))->text(),
             QStringLiteral("Adressen-Setup speichern"));
    // Row k sits 32 pixels below row k - 1.
    for (int row = 1; row <= 11; ++row) {
        // Row 1 sits at y = 24 and row 11 at y = 24 + 32 * 10 = 344. The arrow is 16 pixels wide
        // at x = 208, and its text box starts 8 pixels to its right at x = 232.
        QCOMPARE(Spin(window, row)->geometry(), QRect(208, 24 + 32 * (row - 1), 16, 24));
        QCOMPARE(Memo(window, row)->geometry(), QRect(232, 24 + 32 * (row - 1), 41, 17));
    }
    // One regular 11-pixel font for every text of this window, the addresses included.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Only labels, line edits and push buttons are held to the 11-pixel font. The arrow
        // controls and other children are skipped.
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QLineEdit*>(control) &&
            !qobject_cast<QPushButton*>(control))
            continue;
        QVERIFY2(control->font().pixelSize() == 11 && !control->font().bold(),
                 qPrintable(control->objectName()));
    }
    QVERIFY(!window.isVisible());
    window.show();
    // The outer frame, title bar and borders included, is 352 by 567 pixels at 443, 214.
    QCOMPARE(window.frameGeometry(), QRect(443, 214, 352, 567));
}

void AddressWindowTest::savingRightAfterStartWritesTheDefaultAddresses() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm2 window;
    window.show();
    QCOMPARE(SaveInto(window, dialogs, folder.file(QStringLiteral("ADRESSEN.HEX"))).toHex(' '),
             kDefaultAddresses.toHex(' '));
    // The save dialog is preset with the file name ADRESSEN.HEX.
    QCOMPARE(dialogs.savePresets, QStringList{QStringLiteral("ADRESSEN.HEX")});
    QCOMPARE(Shown(window), (QStringList{"0@0", "1@1", "2@2", "3@3", "4@4", "5@5", "6@6", "7@7",
                                         "8@8", "9@9", "10@10"}));
    QCOMPARE(dialogs.errors, QStringList());
}

void AddressWindowTest::rowsStopAtTheirEnds_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    for (int row = 1; row <= 10; ++row)
        QTest::addRow("row %d", row) << row << 15;
    QTest::addRow("row 11") << 11 << 100;
}

void AddressWindowTest::rowsStopAtTheirEnds() {
    QFETCH(int, row);
    QFETCH(int, top);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm2 window;
    window.show();
    vx::ui::UpDown* spin = Spin(window, row);
    QVERIFY(spin);

    // row + 1 down clicks go one step past zero. For example, row 3 starts at 2, and three clicks
    // give 1, 0 and 0 again.
    Press(spin, vx::ui::UpDownButton::Down, row + 1);
    QCOMPARE(Memo(window, row)->text(), QStringLiteral("0"));
    // The window's record must hold the value too, at index row - 1, not just the text box.
    QCOMPARE(int(window.addressRecord().bytes[row - 1]), 0);
    // top + 5 up clicks from zero overshoot by five. For row 11, 105 clicks end at 100.
    Press(spin, vx::ui::UpDownButton::Up, top + 5);
    QCOMPARE(Memo(window, row)->text(), QString::number(top));
    QByteArray expected = kDefaultAddresses;
    expected[row - 1] = char(top);
    // The name "x" still produces ADRESSEN.HEX, and only the moved row's byte differs from the
    // defaults.
    QCOMPARE(SaveInto(window, dialogs, folder.file(QStringLiteral("x"))).toHex(' '),
             expected.toHex(' '));
}

void AddressWindowTest::lastRowReachesHundredAndSavesIt() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm2 window;
    window.show();
    // Row 11 goes from 10 up to 100, which is 0x64, and row 1 goes from 0 to 4. fromHex skips the
    // space in the expected string, so the space only marks off the last row.
    Press(Spin(window, 11), vx::ui::UpDownButton::Up, 90);
    Press(Spin(window, 1), vx::ui::UpDownButton::Up, 4);
    QCOMPARE(Memo(window, 11)->text(), QStringLiteral("100"));
    QCOMPARE(SaveInto(window, dialogs, folder.file(QStringLiteral("ADRESSEN.HEX"))).toHex(' '),
             QByteArray::fromHex("04010203040506070809 64").toHex(' '));
}

void AddressWindowTest::textBoxesTakeNoTyping() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm2 window;
    window.show();
    for (int row = 1; row <= 11; ++row) {
        QLineEdit* memo = Memo(window, row);
        QVERIFY(memo->isReadOnly());
        // The typed "12" must leave each read-only box at its start value of row - 1.
        QTest::keyClicks(memo, QStringLiteral("12"));
        QCOMPARE(memo->text(), QString::number(row - 1));
    }
    QCOMPARE(SaveInto(window, dialogs, folder.file(QStringLiteral("ADRESSEN.HEX"))).toHex(' '),
             kDefaultAddresses.toHex(' '));
}

void AddressWindowTest::resetShowsTheDefaultsAgain() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm2 window;
    window.show();
    // Row 2 goes from 1 to 8, and row 11 goes from 10 to 7.
    Press(Spin(window, 2), vx::ui::UpDownButton::Up, 7);
    Press(Spin(window, 11), vx::ui::UpDownButton::Down, 3);
    const QStringList defaults = {"0@0", "1@1", "2@2", "3@3", "4@4",  "5@5",
                                  "6@6", "7@7", "8@8", "9@9", "10@10"};
    QVERIFY(Shown(window) != defaults);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    QCOMPARE(Shown(window), defaults);
    // The reset only changes the display and writes no file.
    QCOMPARE(folder.Listing(), QStringList());
    QCOMPARE(SaveInto(window, dialogs, folder.file(QStringLiteral("ADRESSEN.HEX"))).toHex(' '),
             kDefaultAddresses.toHex(' '));
}

void AddressWindowTest::hidingAndShowingKeepsTheAddresses() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm2 window;
    window.show();
    // Row 5 goes from 4 to 6, which the save writes as 06 at index 4. The state must survive
    // close() followed by show().
    Press(Spin(window, 5), vx::ui::UpDownButton::Up, 2);
    const QStringList shown = Shown(window);
    window.close();
    window.show();
    QCOMPARE(Shown(window), shown);
    QCOMPARE(SaveInto(window, dialogs, folder.file(QStringLiteral("ADRESSEN.HEX"))).toHex(' '),
             QByteArray::fromHex("0001020306 05060708090A").toHex(' '));
}

void AddressWindowTest::saveUnderTypedNameWritesAdressenHexOnly() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm2 window;
    window.show();
    // These 34 bytes must give way to exactly eleven, so the save replaces the older file's whole
    // content.
    WriteBytes(folder.file(QStringLiteral("ADRESSEN.HEX")), "an older table, longer than eleven");
    QCOMPARE(SaveInto(window, dialogs, folder.file(QStringLiteral("meine.adr"))).toHex(' '),
             kDefaultAddresses.toHex(' '));
    SaveInto(window, dialogs, folder.file(QStringLiteral("zweite.hex")));
    // Neither typed name, meine.adr or zweite.hex, ever appears as a file.
    QCOMPARE(folder.Listing(), QStringList{QStringLiteral("ADRESSEN.HEX")});
    QCOMPARE(dialogs.savePresets,
             (QStringList{QStringLiteral("ADRESSEN.HEX"), QStringLiteral("ADRESSEN.HEX")}));
    QVERIFY(window.isVisible());
}

void AddressWindowTest::failedOrCancelledSaveWritesNothing() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm2 window;
    window.show();
    WriteBytes(folder.file(QStringLiteral("plain")), "x");
    // A plain file stands where a folder is expected, so writing ADRESSEN.HEX inside it fails.
    SaveInto(window, dialogs, folder.file(QStringLiteral("plain/ADRESSEN.HEX")));
    QCOMPARE(dialogs.errors, QStringList{QStringLiteral("E/A-Fehler 20")}); // ENOTDIR
    // A cancelled dialog then must add no file and no second error.
    dialogs.Answer(std::nullopt);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QCOMPARE(folder.Listing(), QStringList{QStringLiteral("plain")});
    QCOMPARE(dialogs.errors.size(), 1);
    // Every queued answer was taken by a dialog.
    QCOMPARE(dialogs.unanswered, 0);
    QVERIFY(window.isVisible());
}

QTEST_MAIN(AddressWindowTest)
#include "AddressWindowTest.moc"
