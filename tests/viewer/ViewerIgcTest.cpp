// The flight viewer's "IGC-Angaben…": in the menu "Datei" after "Konvertieren", usable without
// a log, saving to the tool's settings file, whose texts the viewer's IGC conversion takes.

#include "ViewerFixtures.h"
#include "support/IgcDialogAnswer.h"
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

using vx::test::AnswerIgcDialog;
using vx::test::ReadBytes;
using vx::test::ScriptedDialogs;
using vx::test::TestFolder;
using vx::test::Trigger;
using vx::test::WriteBytes;
using vx::view::ViewerWindow;

class ViewerIgcTest : public QObject {
    Q_OBJECT

  private slots:
    void headerTextsAreEditedAndTakenByTheConversion();
};

// The test runs in two phases: the dialog is answered with no log open, then a log is opened and
// converted, so the header texts can only come from the settings file written in the first phase.
void ViewerIgcTest::headerTextsAreEditedAndTakenByTheConversion() {
    TestFolder folder;
    ScriptedDialogs messages;
    // The settings file is written before the window exists, so the dialog opens with its first
    // field already filled from it.
    WriteBytes(folder.settingsFile(), "[IGC]\nPilot=Eva\n");
    ViewerWindow window;
    window.show();

    auto* menu = window.findChild<QMenu*>(QStringLiteral("menuDatei"));
    QVERIFY(menu);
    const QList<QAction*> items = menu->actions();
    // The entry must sit directly after the submenu's own action in the menu's action list; the
    // bounds check keeps convert + 1 a valid index before items is read there.
    const qsizetype convert =
        items.indexOf(window.findChild<QMenu*>(QStringLiteral("menuKonvertieren"))->menuAction());
    QVERIFY(convert >= 0 && convert + 1 < items.size());
    QCOMPARE(items[convert + 1]->objectName(), QStringLiteral("actionIgcAngaben"));
    QCOMPARE(items[convert + 1]->text(), QStringLiteral("IGC-Angaben…"));

    QStringList shown;
    // The scripted answer collects the texts the dialog shows into shown, and its lambda types
    // into the line edit whose object name is Kennzeichen.
    AnswerIgcDialog(window, shown, true, [](IgcDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Kennzeichen")),
                         QStringLiteral("D-4711"));
    });
    Trigger(window, QStringLiteral("actionIgcAngaben")); // no log shown yet
    // Five fields are shown, and only the first comes filled from the settings file.
    QCOMPARE(shown, (QStringList{QStringLiteral("Eva"), {}, {}, {}, {}}));
    // Saving writes every key of the [IGC] group, empty ones included, and keeps the existing
    // first key in its place.
    QCOMPARE(ReadBytes(folder.settingsFile()),
             QByteArray("[IGC]\nPilot=Eva\nTyp=\nKennzeichen=D-4711\nWettbewerbskennung=\n"
                        "Klasse=\n"));

    const QString log = folder.file(QStringLiteral("VXL00010.CSV"));
    WriteBytes(log, vx::test::KnownFlight(false));
    // The spy is set up before openLogs, so readingFinished cannot be emitted before anyone
    // listens; the wait then allows up to 20 s for reading.
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    window.openLogs({log});
    QVERIFY(finished.wait(20000));
    Trigger(window, QStringLiteral("nachIGC1"));
    QCOMPARE(messages.errors, QStringList());
    QCOMPARE(messages.informations.size(), 1);
    // Exactly one information and no error are shown; the message separates its lines with a
    // carriage return.
    QVERIFY(messages.informations[0].startsWith(
        QStringLiteral("Fertig mit Konvertierung nach:\rVXL00010.IGC")));
    const QByteArray igc = ReadBytes(folder.file(QStringLiteral("VXL00010.IGC")));
    // IGC header lines end in CR LF, so matching with CR LF on both sides checks whole lines; on
    // failure the whole file is printed.
    QVERIFY2(igc.contains("\r\nHFPLTPILOTINCHARGE:Eva\r\n"), igc.constData());
    QVERIFY2(igc.contains("\r\nHFGIDGLIDERID:D-4711\r\n"), igc.constData());
}

QTEST_MAIN(ViewerIgcTest)
#include "ViewerIgcTest.moc"
