// The six conversions started from the menu: the log dialog, the completion message with the
// GPX date and time under German settings (LC_ALL=de_DE.UTF-8, TZ=UTC0), and the error box.

#include "support/IgcDialogAnswer.h"
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "app/IgcDialog.h"
#include "app/Unit1.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

using vx::test::AnswerIgcDialog;
using vx::test::IniValue;
using vx::test::ReadBytes;
using vx::test::ScriptedDialogs;
using vx::test::TestFolder;
using vx::test::Trigger;
using vx::test::WriteBytes;

namespace {

// Headings, two samples with a position and one without.
const QByteArray kLog = "Volantrix Log\r\n"
                        "a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p\r\n"
                        "1;0;1;0;1234;0;0;0;0;0;11234567;48123456;520;35;0;0;0\r\n"
                        "2;0;2;0;1240;0;0;0;0;0;0;0;0;0;0;0;0\r\n"
                        "3;0;3;0;1251;0;0;0;0;0;11234570;48123460;523;37;0;0;0\r\n";

// Pairs of description and pattern, separated by '|', as the log dialog receives them.
const QString kLogFilter =
    QStringLiteral("Alle CSV-Dateien (*.CSV)|*.CSV|Volantrix Log-Datei (*.CSV)|VXL?????.CSV|"
                   "Alle Dateien (*.*)|*.*");

// Sets the modification time that the GPX completion message shows.
void SetModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Under TZ=UTC0, a UTC time reads the same as the local time the message shows.
QDateTime Utc(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// Converts `log` through the Skyplotter item and gives the output's bytes.
QByteArray SkyplotterOutput(TForm1& window, ScriptedDialogs& dialogs, const TestFolder& folder,
                            const QString& log) {
    // Answers the log dialog, triggers the frSkyplotter1 item and reads the output that it writes
    // beside the log.
    dialogs.Answer(log);
    Trigger(window, QStringLiteral("frSkyplotter1"));
    return ReadBytes(folder.file(QStringLiteral("SKP00001.CSV")));
}

} // namespace

// Each slot builds its own folder, scripted dialogs and main window, and starts a conversion by
// triggering a menu item by its object name.
class ConversionCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void eachItemConvertsTheChosenLogBesideIt_data();
    void eachItemConvertsTheChosenLogBesideIt();
    void gpxMessageShowsTheLogsDateAndTime_data();
    void gpxMessageShowsTheLogsDateAndTime();
    void cancelledDialogDoesNothing();
    void badLogShowsTheErrorAndNoCompletion_data();
    void badLogShowsTheErrorAndNoCompletion();
    void logDialogOffersItsFilterAndThePreviousLog();
    void skyplotterFollowsTheFirmwareVersion();
    void igcHeaderComesFromTheDialogsSettings();
};

// In the expected degrees, the log's latitude 48123456 appears as 48 + 12.3456 / 60 = 48.20576 up
// to the last digits. The Skyplotter output keeps ";4812345;", and the IGC B record writes the
// latitude as 4812346N and the longitude 11234567 as 01123457E.
void ConversionCommandsTest::eachItemConvertsTheChosenLogBesideIt_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QByteArray>("latitude"); // of the first sample, as the output writes it

    // KML and GPX output begins with the XML prolog. Skyplotter's empty firstLine is a prefix of
    // any output.
    const QByteArray xml = "<?xml";
    const QByteArray degrees = "48.2057600021362";
    QTest::newRow("KML 2D") << "nachKML2D1"
                            << "VXL00001.kml" << xml << degrees;
    QTest::newRow("KML GPS height") << "nachKML3D1"
                                    << "VXL00001.kml" << xml << degrees;
    QTest::newRow("KML barometric height") << "nachKMLmitbaromHhe1"
                                           << "VXL00001.kml" << xml << degrees;
    QTest::newRow("GPX") << "nachGMX1"
                         << "VXL00001.GPX" << xml << degrees;
    QTest::newRow("Skyplotter") << "frSkyplotter1"
                                << "SKP00001.CSV" << QByteArray() << QByteArray(";4812345;");
    QTest::newRow("IGC") << "nachIGC1"
                         << "VXL00001.IGC" << QByteArray("AXXXVXL")
                         << QByteArray("B1422114812346N01123457EA");
}

void ConversionCommandsTest::eachItemConvertsTheChosenLogBesideIt() {
    QFETCH(QString, item);
    QFETCH(QString, output);
    QFETCH(QByteArray, firstLine);
    QFETCH(QByteArray, latitude);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    const QString log = folder.file(QStringLiteral("VXL00001.CSV"));
    WriteBytes(log, kLog);
    SetModified(log, Utc(2010, 6, 12, 14, 22, 10));
    dialogs.Answer(log);
    Trigger(window, item);

    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(dialogs.informations.size(), 1);
    // The message's lines are joined by '\r', and only GPX adds a third line with the log's date
    // and time.
    QString expected = QStringLiteral("Fertig mit Konvertierung nach:\r") + output;
    if (output.endsWith(QLatin1String(".GPX")))
        expected += QStringLiteral("\r12.06.2010 14:22:10");
    QCOMPARE(dialogs.informations.first(), expected);
    // The output lands beside the chosen log, and no other file is created.
    QStringList listing{output, QStringLiteral("VXL00001.CSV")};
    listing.sort();
    QCOMPARE(folder.Listing(), listing);
    QByteArray written = ReadBytes(folder.file(output));
    QVERIFY(written.startsWith(firstLine));
    QVERIFY2(written.contains(latitude), written.constData());
    // The conversion only reads the log and must leave its bytes as they were.
    QCOMPARE(ReadBytes(log), kLog);
    // The conversion touches neither the settings nor the setup.
    QVERIFY(!QFileInfo::exists(folder.settingsFile()));
}

void ConversionCommandsTest::gpxMessageShowsTheLogsDateAndTime_data() {
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QString>("shown");

    // An odd second is shown as the even one below it, so 14:22:11 gives 14:22:10.
    QTest::newRow("odd second counts as the even one below")
        << Utc(2010, 6, 12, 14, 22, 11) << "12.06.2010 14:22:10";
    QTest::newRow("early morning") << Utc(2009, 1, 2, 3, 4, 6) << "02.01.2009 03:04:06";
    // At exactly 00:00:00 the time part is left out.
    QTest::newRow("exactly midnight: the date alone") << Utc(2010, 6, 12, 0, 0, 0) << "12.06.2010";
}

void ConversionCommandsTest::gpxMessageShowsTheLogsDateAndTime() {
    QFETCH(QDateTime, modified);
    QFETCH(QString, shown);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    const QString log = folder.file(QStringLiteral("VXL00042.CSV"));
    WriteBytes(log, kLog);
    SetModified(log, modified);
    dialogs.Answer(log);
    Trigger(window, QStringLiteral("nachGMX1"));
    QCOMPARE(dialogs.informations,
             QStringList{QStringLiteral("Fertig mit Konvertierung nach:\rVXL00042.GPX\r") + shown});
}

void ConversionCommandsTest::cancelledDialogDoesNothing() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    WriteBytes(folder.file(QStringLiteral("VXL00001.CSV")), kLog);
    // Each of the six items gets a cancelled dialog in turn.
    for (const char* item : {"nachKML2D1", "nachKML3D1", "nachKMLmitbaromHhe1", "nachGMX1",
                             "frSkyplotter1", "nachIGC1"}) {
        dialogs.Answer(std::nullopt);
        Trigger(window, QString::fromLatin1(item));
    }
    // All six items asked for a log, yet none wrote a file or showed a message.
    QCOMPARE(dialogs.openRequests.size(), 6);
    QCOMPARE(dialogs.informations, QStringList());
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(folder.Listing(), QStringList{QStringLiteral("VXL00001.CSV")});
}

void ConversionCommandsTest::badLogShowsTheErrorAndNoCompletion_data() {
    QTest::addColumn<QString>("item");
    // An empty log stands for a file that is never created.
    QTest::addColumn<QByteArray>("log"); // nothing: the chosen log does not exist
    QTest::addColumn<QString>("error");

    // Field 11, which holds the longitude in kLog, carries letters.
    const QByteArray letters = "1;0;5;0;1234;0;0;0;0;0;abc;48123456;520;35;0;0;0\r\n";
    QTest::newRow("KML, letters in a coordinate")
        << "nachKML2D1" << letters << "'abc' ist kein gültiger Integerwert";
    QTest::newRow("GPX, letters in a coordinate")
        << "nachGMX1" << letters << "'abc' ist kein gültiger Integerwert";
    // The error box shows a field with a NUL byte whole, and a huge field cut after 60 bytes.
    static const char kNulLine[] = "1;0;5;0;1234;0;0;0;0;0;81\0x;48123456;520;35;0;0;0\r\n";
    static const char kNulError[] = "'81\0x' ist kein gültiger Integerwert";
    QTest::newRow("GPX, a NUL byte in a coordinate")
        << "nachGMX1" << QByteArray(kNulLine, sizeof kNulLine - 1)
        << QString::fromUtf8(kNulError, sizeof kNulError - 1);
    // Five million nines in the longitude field. The message shows the first 60, then an ellipsis.
    const QByteArray huge =
        "1;0;5;0;1234;0;0;0;0;0;" + QByteArray(5'000'000, '9') + ";48123456;520;35;0;0;0\r\n";
    QTest::newRow("KML, a huge coordinate")
        << "nachKML2D1" << huge
        << QLatin1Char('\'') + QString(60, QLatin1Char('9')) +
               QString::fromUtf8("…' ist kein gültiger Integerwert");
    QTest::newRow("KML, missing log") << "nachKML3D1" << QByteArray() << "Datei nicht gefunden";
    QTest::newRow("Skyplotter, missing log")
        << "frSkyplotter1" << QByteArray() << "Datei nicht gefunden";
    // The only sample has 0 in the longitude field, which counts as a sample without a position,
    // like sample 2 of kLog.
    QTest::newRow("IGC, no sample with a position")
        << "nachIGC1" << QByteArray("1;0;5;0;1234;0;0;0;0;0;0;48123456;520;35;0;0;0\r\n")
        << "Das Log enthält keine Position.";
}

void ConversionCommandsTest::badLogShowsTheErrorAndNoCompletion() {
    QFETCH(QString, item);
    QFETCH(QByteArray, log);
    QFETCH(QString, error);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    const QString path = folder.file(QStringLiteral("VXL00007.CSV"));
    if (!log.isEmpty())
        WriteBytes(path, log);
    dialogs.Answer(path);
    Trigger(window, item);
    QCOMPARE(dialogs.errors, QStringList{error});
    QCOMPARE(dialogs.informations, QStringList());
    // A bad log is left untouched, and a missing log is not created by the attempt.
    if (!log.isEmpty())
        QCOMPARE(ReadBytes(path), log);
    else
        QCOMPARE(folder.Listing(), QStringList());
}

void ConversionCommandsTest::logDialogOffersItsFilterAndThePreviousLog() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 window;
    const QString log = folder.file(QStringLiteral("VXL00001.CSV"));
    WriteBytes(log, kLog);
    dialogs.Answer(log);
    // The first pick becomes the log dialog's previous path for every later conversion item, even
    // a different one.
    Trigger(window, QStringLiteral("nachKML2D1"));
    dialogs.Answer(std::nullopt);
    Trigger(window, QStringLiteral("frSkyplotter1"));
    // The setup dialog keeps its own memory.
    dialogs.Answer(std::nullopt);
    // The setup loading dialog still starts with no previous path after a log was chosen.
    Trigger(window, QStringLiteral("Setupladen1"));

    QCOMPARE(dialogs.openRequests.size(), 3);
    QCOMPARE(dialogs.openRequests[0].filter, kLogFilter);
    QCOMPARE(dialogs.openRequests[1].filter, kLogFilter);
    QCOMPARE(dialogs.openRequests[0].previous, QString());
    QCOMPARE(dialogs.openRequests[1].previous, log);
    QCOMPARE(dialogs.openRequests[2].previous, QString());
}

void ConversionCommandsTest::skyplotterFollowsTheFirmwareVersion() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    const QString log = folder.file(QStringLiteral("VXL00001.CSV"));
    // One sample, written before any window exists, so each window converts the same bytes.
    WriteBytes(log, "1;0;0;0;1234;0;61;62;0;0;11234567;48123456;520;35;0;0;66\r\n");

    QByteArray older;
    {
        TForm1 window;
        older = SkyplotterOutput(window, dialogs, folder, log);
    }
    WriteBytes(folder.settingsFile(), "[FW_Version]\nFW_Version=408\n");
    TForm1 window;
    QByteArray newer = SkyplotterOutput(window, dialogs, folder, log);
    QVERIFY2(newer != older, newer.constData());
    // The bisV407x1 item writes FW_Version=1, after which the output must match the one made with
    // no settings file.
    Trigger(window, QStringLiteral("bisV407x1"));
    QCOMPARE(IniValue(folder.settingsFile(), QStringLiteral("FW_Version")),
             std::optional(QStringLiteral("1")));
    QCOMPARE(SkyplotterOutput(window, dialogs, folder, log), older);
    QCOMPARE(dialogs.errors, QStringList());
}

void ConversionCommandsTest::igcHeaderComesFromTheDialogsSettings() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    // Unrelated keys and an unrelated value in the IGC section must survive the dialog's save.
    const QByteArray others = "[english]\nenglish=7\n[IGC]\nFarbe=rot\n";
    WriteBytes(folder.settingsFile(), others);
    TForm1 window;
    window.show();
    // The user fills in the dialog and confirms it.
    QStringList shown;
    AnswerIgcDialog(window, shown, true, [](IgcDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Pilot"))
            ->setText(QStringLiteral("Jürgen Groß"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Typ")),
                         QStringLiteral("Ka 8"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Klasse")),
                         QStringLiteral("Club"));
    });
    Trigger(window, QStringLiteral("IGCAngaben1"));
    // Nothing has been saved yet, so the dialog opens with five empty fields.
    QCOMPARE(shown, QStringList(5, QString()));
    // The five keys are written in this order under IGC in UTF-8, and empty fields are written
    // too.
    QCOMPARE(ReadBytes(folder.settingsFile()),
             QByteArray("[english]\nenglish=7\n[IGC]\nFarbe=rot\nPilot=J\xC3\xBCrgen Gro\xC3\x9F\n"
                        "Typ=Ka 8\nKennzeichen=\nWettbewerbskennung=\nKlasse=Club\n"));

    // Cancelled, the dialog keeps the file as it is; it shows what was saved.
    const QByteArray saved = ReadBytes(folder.settingsFile());
    AnswerIgcDialog(window, shown, false, [](IgcDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Pilot"))->setText(QStringLiteral("Nein"));
    });
    Trigger(window, QStringLiteral("IGCAngaben1"));
    // The cancelled dialog opened with the saved values, the two unfilled fields empty.
    QCOMPARE(shown, (QStringList{QStringLiteral("Jürgen Groß"), QStringLiteral("Ka 8"), QString(),
                                 QString(), QStringLiteral("Club")}));
    QCOMPARE(ReadBytes(folder.settingsFile()), saved);

    // The conversion takes them, and names the sample it leaves out.
    const QString log = folder.file(QStringLiteral("VXL00001.CSV"));
    // The added fourth sample repeats sample 3's third field, so its time does not rise and the
    // conversion leaves it out.
    WriteBytes(log, kLog + "4;0;3;0;1251;0;0;0;0;0;11234570;48123460;523;37;0;0;0\r\n");
    dialogs.Answer(log);
    Trigger(window, QStringLiteral("nachIGC1"));
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(dialogs.informations,
             QStringList{QStringLiteral("Fertig mit Konvertierung nach:\rVXL00001.IGC\r"
                                        "1 Punkt ohne steigende Zeit ausgelassen")});
    const QByteArray igc = ReadBytes(folder.file(QStringLiteral("VXL00001.IGC")));
    // The header records take the saved fields, with the pilot's ü and ß written as ue and ss. The
    // L record repeats the completion message's third line.
    for (const char* record :
         {"HFPLTPILOTINCHARGE:Juergen Gross\r\n", "HFGTYGLIDERTYPE:Ka 8\r\n",
          "HFCCLCOMPETITIONCLASS:Club\r\n", "LXXX1 Punkt ohne steigende Zeit ausgelassen\r\n"})
        QVERIFY2(igc.contains(record), igc.constData());
    // Running the conversion must not write the settings.
    QCOMPARE(ReadBytes(folder.settingsFile()), saved);
}

// QTEST_MAIN creates the application and runs each private slot as a test, feeding the slots that
// have a _data companion one row at a time.
QTEST_MAIN(ConversionCommandsTest)
#include "ConversionCommandsTest.moc"
