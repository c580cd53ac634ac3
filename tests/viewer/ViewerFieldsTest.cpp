// Every field of the log as a plot of its own, driven through "Ansicht" > "Felder…": named by the
// log's heading line or "Feld N", with the name, unit and factor a pilot gives it kept across a
// restart, and its minimum, maximum and cursor values among the figures.

#include "ViewerFixtures.h"
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "flight/FlightLog.h"
#include "viewer/FieldsDialog.h"
#include "viewer/PlotPanel.h"
#include "viewer/ViewerWindow.h"

#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using vx::test::ScriptedViewerDialogs;
using vx::test::TestFolder;
using vx::test::Trigger;
using vx::test::WriteBytes;
using vx::view::FieldChoice;
using vx::view::PlotPanel;
using vx::view::ViewerWindow;

namespace {

// The seventeen names of the heading line, in field order; the test reads index 14 as "Strom", 5
// as "RxSpannung" and 15 as "Kapazitaet", and expects the dialog to offer each name at the same
// index.
const QStringList kHeading = {
    QStringLiteral("Nr"),         QStringLiteral("Kennung"),    QStringLiteral("LogTime"),
    QStringLiteral("Vario"),      QStringLiteral("BaroHeight"), QStringLiteral("RxSpannung"),
    QStringLiteral("F6"),         QStringLiteral("F7"),         QStringLiteral("F8"),
    QStringLiteral("F9"),         QStringLiteral("Longitude"),  QStringLiteral("Latitude"),
    QStringLiteral("GpsHeight"),  QStringLiteral("Speed"),      QStringLiteral("Strom"),
    QStringLiteral("Kapazitaet"), QStringLiteral("F16")};

// 61 samples, LogTime 0 to 60: receiver voltage 48 to 52 (tenths of a volt), current 3 t
// (tenths of an ampere), capacity 10 t (mAh); a sample whose current is no integer at t = 30.
QByteArray FieldsLog(bool heading) {
    // The version line comes first; the heading, when asked for, follows it directly.
    QByteArray log = "Volantrix Log;V0.394\r\n";
    if (heading)
        log += kHeading.join(QLatin1Char(';')).toUtf8() + "\r\n";
    for (int t = 0; t <= 60; ++t) {
        // Only the sample at t = 30 carries a current that is no integer, so the current's plot
        // must hold 61 − 1 = 60 points.
        const QByteArray current = t == 30 ? "x" : QByteArray::number(3 * t);
        // Field 5 cycles through 48 to 52 with t % 5, so a factor of 0.1 gives 4,8 to 5,2 V; field
        // 14 is 3 t and field 15 is 10 t, so at t = 60 they reach 180 and 600.
        log += "1;2;" + QByteArray::number(t) + ";0;1000;" + QByteArray::number(48 + t % 5) +
               ";6;7;8;9;0;0;400;20;" + current + ";" + QByteArray::number(10 * t) + ";16\r\n";
    }
    return log;
}

void OpenAndWait(ViewerWindow& window, const QString& log) {
    vx::test::OpenAndWait(window, {log});
    // The fields may already be read by the time reading finishes; a spy made after fieldsReady
    // was emitted would wait out its full timeout, so it is only made when they are not read yet.
    if (!window.fieldsRead()) {
        QSignalSpy ready(&window, &ViewerWindow::fieldsReady);
        QVERIFY(ready.wait(20000));
    }
}

// Chooses fields in "Felder…" and waits until they are read.
void ChooseFields(ViewerWindow& window, ScriptedViewerDialogs& dialogs,
                  std::function<void(QList<FieldChoice>&)> answer) {
    // The scripted dialog calls this answer while the action runs, so it must be stored before the
    // trigger.
    dialogs.fieldsAnswer = std::move(answer);
    // The spy is made before the trigger so that a fieldsReady emitted during it is not missed.
    QSignalSpy ready(&window, &ViewerWindow::fieldsReady);
    Trigger(window, QStringLiteral("actionFelder"));
    QVERIFY(ready.wait(20000));
}

// Unlike the flights test, this reads the window's figures directly rather than the panel's table.
QStringList FigureRows(ViewerWindow& window) {
    QStringList rows;
    for (const vx::view::Figure& f : window.figures())
        rows << f.label + QLatin1Char('\t') + f.value;
    return rows;
}

} // namespace

class ViewerFieldsTest : public QObject {
    Q_OBJECT

  private slots:
    void headingNamesTheFieldsAndAChosenFieldIsPlotted();
    void nameUnitAndFactorAreKeptAcrossARestart();
    void dialogReadsItsTable();
};

void ViewerFieldsTest::headingNamesTheFieldsAndAChosenFieldIsPlotted() {
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    const QString log = folder.file(QStringLiteral("VXL00061.CSV"));
    WriteBytes(log, FieldsLog(true));
    ViewerWindow window;
    window.resize(1100, 900);
    window.show();
    OpenAndWait(window, log);
    // No field is plotted until one is chosen.
    QCOMPARE(window.plotPanel()->fieldPlotCount(), 0);

    // Field 14 is "Strom"; with factor 0.1 its raw 3 t tenths become 0.3 t amperes.
    ChooseFields(window, dialogs, [](QList<FieldChoice>& choices) {
        choices[14].shown = true;
        choices[14].look.unit = QStringLiteral("A");
        choices[14].look.factor = 0.1;
    });
    // The dialog offered the heading's names.
    QCOMPARE(dialogs.fieldChoices.size(), 17);
    for (int field = 0; field < 17; ++field)
        QCOMPARE(dialogs.fieldChoices[field].usualName, kHeading[field]);

    PlotPanel* plots = window.plotPanel();
    QCOMPARE(plots->fieldPlotCount(), 1);
    QCOMPARE(plots->fieldRect(0)->axis(QCPAxis::atLeft)->label(), QStringLiteral("Strom (A)"));
    // Every sample but the one without an integer, times the factor, on the shared time axis.
    QCPGraph* graph = plots->fieldGraph(0);
    // 61 samples without the one at t = 30.
    QCOMPARE(graph->dataCount(), 60);
    // The skipped sample lies after index 10, so point 10 is t = 10: 3 × 10 × 0.1 = 3.0.
    QCOMPARE(graph->data()->at(10)->key, 10.0);
    QCOMPARE(graph->data()->at(10)->value, 3.0);
    // The field plot follows the speed plot's time range rather than its own.
    QCOMPARE(plots->fieldRect(0)->axis(QCPAxis::atBottom)->range(),
             plots->speedRect()->axis(QCPAxis::atBottom)->range());
    // The time's labels under the lowest plot.
    QVERIFY(plots->fieldRect(0)->axis(QCPAxis::atBottom)->tickLabels());
    // Once a field plot sits below it, the speed plot hides its time labels.
    QVERIFY(!plots->speedRect()->axis(QCPAxis::atBottom)->tickLabels());

    // The minimum is at t = 0 (0,0 A) and the maximum at t = 60: 180 × 0.1 = 18,0 A, with a
    // decimal comma.
    QVERIFY(FigureRows(window).contains(QStringLiteral("Strom min.\t0,0 A")));
    QVERIFY(FigureRows(window).contains(QStringLiteral("Strom max.\t18,0 A")));
    // At t = 12 the current is 36 tenths, so 3,6 A; t = 30 is the sample without an integer, so B
    // shows a dash.
    plots->placeCursor(PlotPanel::Cursor::A, 12);
    plots->placeCursor(PlotPanel::Cursor::B, 30);
    const QStringList rows = FigureRows(window);
    QVERIFY2(rows.contains(QStringLiteral("Strom bei A\t3,6 A")), qPrintable(rows.join('|')));
    QVERIFY2(rows.contains(QStringLiteral("Strom bei B\t–")), qPrintable(rows.join('|')));
    // The panel shows the same rows.
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("figuresTable"));
    // The two cursor rows come last, A before B.
    QCOMPARE(table->rowCount(), rows.size());
    QCOMPARE(table->item(rows.size() - 2, 0)->text(), QStringLiteral("Strom bei A"));
}

void ViewerFieldsTest::nameUnitAndFactorAreKeptAcrossARestart() {
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    const QString log = folder.file(QStringLiteral("VXL00062.CSV"));
    // Without a heading the fields are offered as "Feld N", counted from 1.
    WriteBytes(log, FieldsLog(false));
    {
        ViewerWindow window;
        window.show();
        OpenAndWait(window, log);
        ChooseFields(window, dialogs, [](QList<FieldChoice>& choices) {
            // The whole choice is replaced: the usual name kept, a new name, unit and factor, and
            // shown.
            choices[5] = {choices[5].usualName,
                          {QStringLiteral("Empfänger"), QStringLiteral("V"), 0.1},
                          true};
            // Field 15 keeps its default look, so it is labelled "Feld 16", has no unit and shows
            // its raw 0 to 600.
            choices[15].shown = true;
        });
        QCOMPARE(dialogs.fieldChoices[5].usualName, QStringLiteral("Feld 6"));
        // The first window is closed and destroyed before the second is made, so only what the
        // viewer keeps between windows can carry the choice.
        window.close();
    }
    ViewerWindow again;
    again.show();
    OpenAndWait(again, log);
    PlotPanel* plots = again.plotPanel();
    // The plots come in field order: field 5 before field 15.
    QCOMPARE(plots->fieldPlotCount(), 2);
    QCOMPARE(plots->fieldRect(0)->axis(QCPAxis::atLeft)->label(), QStringLiteral("Empfänger (V)"));
    QCOMPARE(plots->fieldRect(1)->axis(QCPAxis::atLeft)->label(), QStringLiteral("Feld 16"));
    const QStringList rows = FigureRows(again);
    for (const QString& row :
         {QStringLiteral("Empfänger min.\t4,8 V"), QStringLiteral("Empfänger max.\t5,2 V"),
          QStringLiteral("Feld 16 min.\t0"), QStringLiteral("Feld 16 max.\t600")})
        QVERIFY2(rows.contains(row), qPrintable(row + QStringLiteral(" not in ") + rows.join('|')));

    // Cancelling "Felder…" changes nothing.
    dialogs.fieldsAnswer = nullptr;
    Trigger(again, QStringLiteral("actionFelder"));
    QCOMPARE(dialogs.fieldChoices[5].look,
             (vx::view::FieldLook{QStringLiteral("Empfänger"), QStringLiteral("V"), 0.1}));
    QCOMPARE(plots->fieldPlotCount(), 2);
}

void ViewerFieldsTest::dialogReadsItsTable() {
    QList<FieldChoice> choices(17);
    for (int i = 0; i < 17; ++i)
        choices[i].usualName = QStringLiteral("Feld %1").arg(i + 1);
    // A factor of 0.5 is shown with a decimal comma.
    choices[3].look.factor = 0.5;
    vx::view::FieldsDialog dialog(choices);
    QTableWidget* table = dialog.table();
    QCOMPARE(table->rowCount(), 17);
    QCOMPARE(table->item(3, vx::view::FieldsDialog::FactorColumn)->text(), QStringLiteral("0,5"));
    // Surrounding spaces are trimmed from the name when it is read back.
    table->item(2, vx::view::FieldsDialog::NameColumn)->setText(QStringLiteral("  Motor "));
    table->item(2, vx::view::FieldsDialog::UnitColumn)->setText(QStringLiteral("A"));
    table->item(2, vx::view::FieldsDialog::FactorColumn)->setText(QStringLiteral("0,01"));
    table->item(2, vx::view::FieldsDialog::ShownColumn)->setCheckState(Qt::Checked);
    // Text that is no number leaves the factor it had, 0.5.
    table->item(3, vx::view::FieldsDialog::FactorColumn)->setText(QStringLiteral("abc"));
    // A decimal point is read as well as a comma.
    table->item(4, vx::view::FieldsDialog::FactorColumn)->setText(QStringLiteral("2.5"));
    const QList<FieldChoice> read = dialog.choices();
    QCOMPARE(read[2].look,
             (vx::view::FieldLook{QStringLiteral("Motor"), QStringLiteral("A"), 0.01}));
    QVERIFY(read[2].shown);
    QCOMPARE(read[3].look.factor, 0.5); // no number: the factor before
    QCOMPARE(read[4].look.factor, 2.5);
    // An untouched row stays unshown.
    QVERIFY(!read[5].shown);
}

QTEST_MAIN(ViewerFieldsTest)
#include "ViewerFieldsTest.moc"
