// The flight's page as "Diagramm speichern…" writes it and "Drucken…" prints it, read back from
// the files: the PDF's text (pdftotext), the SVG's elements and the PNG's size and pixels. And the
// one file the viewer never writes: a log.

#include "ViewerFixtures.h"
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "viewer/PlotPanel.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <unistd.h>

using vx::test::ReadBytes;
using vx::test::ScriptedDialogs;
using vx::test::ScriptedViewerDialogs;
using vx::test::TestFolder;
using vx::test::Trigger;
using vx::test::WriteBytes;
using vx::view::PlotPanel;
using vx::view::ViewerWindow;

namespace {

// This is the expected page title for the fixture log saved as VXL00041.CSV, which is the name the
// three page tests and the print test use.
const QString kTitle = QStringLiteral("VXL00041.CSV – 12.06.2010 – Flug 1, 14:22–14:22");

// The known flight shown at a fixed size, with both cursors set.
void ShowWithCursors(ViewerWindow& window, const QString& log) {
    // A failed QVERIFY here leaves only this helper: the failure is recorded, and the calling test
    // goes on.
    WriteBytes(log, vx::test::KnownFlight());
    QVERIFY(vx::test::SetLogTime(log));
    // A fixed size, exposed before the log is read, gives the plots a real layout for the
    // immediate replot and for placing the cursors.
    window.resize(1100, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    window.openLogs({log});
    QVERIFY(finished.wait(20000));
    PlotPanel* plots = window.plotPanel();
    plots->replot(QCustomPlot::rpImmediateRefresh);
    // Cursors A and B go to 4 and 14, which the expected page texts show as 14:22:14 and 14:22:24,
    // ten seconds apart.
    plots->placeCursor(PlotPanel::Cursor::A, 4);
    plots->placeCursor(PlotPanel::Cursor::B, 14);
}

QString PdfText(const QString& pdf) {
    QProcess process;
    // -layout keeps the page's columns side by side, and "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // On a timeout or a non-zero exit, the error text is returned in place of the page text, so
    // the failing check's message shows why.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The texts of an SVG's <text> elements and the colours it strokes with.
struct SvgContent {
    QStringList texts;
    QStringList strokes;
};

// Every start element is visited: any stroke attribute is collected in lower case so it compares
// with QColor::name(), and each <text> element adds its text, nested elements included, with
// whitespace simplified.
SvgContent ReadSvg(const QString& path) {
    SvgContent content;
    QXmlStreamReader xml(ReadBytes(path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString stroke = xml.attributes().value(QStringLiteral("stroke")).toString();
        if (!stroke.isEmpty())
            content.strokes << stroke.toLower();
        if (xml.name() == QLatin1String("text"))
            content.texts
                << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    // A parse error becomes one more text entry, so it appears in a failing check's message and
    // does not pass unnoticed.
    if (xml.hasError())
        content.texts << QStringLiteral("XML error: ") + xml.errorString();
    return content;
}

// What every page must show: the title, the figures (label and value) and the cursors' values.
const QStringList kPageTexts = {
    kTitle,
    QStringLiteral("max. Höhe baro"),
    QStringLiteral("120,0 m"),
    QStringLiteral("Höhengewinn"),
    QStringLiteral("0,445 km"),
    QStringLiteral("stärkstes Sinken"),
    QStringLiteral("A 14:22:14: Höhe baro 108,0 m"),
    QStringLiteral("B 14:22:24: Höhe baro 116,0 m"),
    QStringLiteral("Uhrzeit"),
};

} // namespace

class ViewerPageTest : public QObject {
    Q_OBJECT

  private slots:
    void pdfPageHoldsTitleFiguresAndCursors();
    void svgPageHoldsTitleTrackAndFigures();
    void pngPageHasTheChosenSizeAndShowsTrackAndPlots();
    void printedPageIsTheSame();
    void theLogItselfIsNeverWritten_data();
    void theLogItselfIsNeverWritten();
};

// For a PDF no size is asked; the file must start with the PDF signature, and every page text must
// be found once pdftotext's whitespace runs are collapsed.
void ViewerPageTest::pdfPageHoldsTitleFiguresAndCursors() {
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    ViewerWindow window;
    ShowWithCursors(window, folder.file(QStringLiteral("VXL00041.CSV")));
    const QString pdf = folder.file(QStringLiteral("Seite.PDF"));
    // The scripted file dialog answers the next image save with this path; the upper-case
    // extension still yields a PDF, as the signature check shows.
    dialogs.imageAnswers << pdf;
    Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
    QVERIFY(dialogs.sizeProposals.isEmpty()); // a size is asked for a PNG only
    QVERIFY(ReadBytes(pdf).startsWith("%PDF-"));
    const QString text = PdfText(pdf).simplified();
    for (const QString& wanted : kPageTexts)
        QVERIFY2(text.contains(wanted), qPrintable(wanted + QStringLiteral(" not in: ") + text));
}

void ViewerPageTest::svgPageHoldsTitleTrackAndFigures() {
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    ViewerWindow window;
    ShowWithCursors(window, folder.file(QStringLiteral("VXL00041.CSV")));
    const QString svg = folder.file(QStringLiteral("seite.svg"));
    dialogs.imageAnswers << svg;
    Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
    const SvgContent content = ReadSvg(svg);
    // Joining with '|' lets contains() search all texts at once and puts them all in a failure
    // message.
    const QString texts = content.texts.join(QLatin1Char('|'));
    for (const QString& wanted : kPageTexts)
        QVERIFY2(texts.contains(wanted), qPrintable(wanted + QStringLiteral(" not in: ") + texts));
    // The track in its climb colour (the best climb's red), and the baro curve.
    const auto& scale = window.trackView()->climbScale();
    // 2.0 m/s is the known flight's climb, so the SVG must stroke with that band's colour;
    // QColor::name() gives the lower-case #rrggbb form that ReadSvg stores.
    const QString climbRed = scale.bandColour(scale.band(2.0)).name();
    QVERIFY2(content.strokes.contains(climbRed), qPrintable(climbRed));
    // The baro graph's pen colour must appear among the strokes as well.
    QVERIFY(content.strokes.contains(window.plotPanel()->baroGraph()->pen().color().name()));
}

void ViewerPageTest::pngPageHasTheChosenSizeAndShowsTrackAndPlots() {
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    ViewerWindow window;
    ShowWithCursors(window, folder.file(QStringLiteral("VXL00041.CSV")));
    // The chosen name has no extension, and the page is then read back as seite.png.
    const QString png = folder.file(QStringLiteral("seite"));
    dialogs.imageAnswers << png;
    // The size dialog is answered with 1600×1000, and the first size the window proposed must also
    // be 1600×1000.
    dialogs.sizeAnswers << QSize(1600, 1000);
    Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
    QCOMPARE(dialogs.sizeProposals.value(0), QSize(1600, 1000));
    // No known extension: a PNG.
    const QImage page(png + QStringLiteral(".png"));
    QCOMPARE(page.size(), QSize(1600, 1000));
    QFile::remove("/tmp/viewer2-page.png");
    QFile::copy(png + QStringLiteral(".png"), "/tmp/viewer2-page.png");
    // The track in the left column, the plots in the right one.
    const auto& scale = window.trackView()->climbScale();
    const QColor climbRed = scale.bandColour(scale.band(2.0));
    const QColor baro = window.plotPanel()->baroGraph()->pen().color();
    // holds scans every pixel of area and returns true at the first one within 9 of colour in each
    // of red, green and blue.
    const auto holds = [&page](const QRect& area, const QColor& colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) < 10 &&
                    std::abs(c.green() - colour.green()) < 10 &&
                    std::abs(c.blue() - colour.blue()) < 10)
                    return true;
            }
        return false;
    };
    // For a 1600-pixel page, left covers x 0–575 and right covers x 640–1599; the gap between 36 %
    // and 40 % is checked by neither.
    const QRect left(0, 0, page.width() * 36 / 100, page.height());
    const QRect right(page.width() * 40 / 100, 0, page.width() * 60 / 100, page.height());
    QVERIFY(holds(left, climbRed));
    QVERIFY(!holds(left, baro));
    QVERIFY(holds(right, baro));

    // Cancelling the size writes nothing.
    dialogs.imageAnswers << folder.file(QStringLiteral("nichts.png"));
    // A nullopt size answer cancels the size dialog after a file was chosen, and no file may be
    // written.
    dialogs.sizeAnswers << std::nullopt;
    Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
    QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("nichts.png"))));
}

void ViewerPageTest::printedPageIsTheSame() {
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    ViewerWindow window;
    ShowWithCursors(window, folder.file(QStringLiteral("VXL00041.CSV")));
    // Cancelled: nothing printed.
    Trigger(window, QStringLiteral("actionDrucken"));
    // printFile is set only after the first print, which therefore has no file to print to.
    dialogs.printFile = folder.file(QStringLiteral("gedruckt.pdf"));
    // Checking before the second print ensures the file can only come from that print.
    QVERIFY(!QFileInfo::exists(dialogs.printFile));
    Trigger(window, QStringLiteral("actionDrucken"));
    const QString text = PdfText(dialogs.printFile).simplified();
    for (const QString& wanted : kPageTexts)
        QVERIFY2(text.contains(wanted), qPrintable(wanted + QStringLiteral(" not in: ") + text));
}

// Each row gives the log's name, the path chosen in the save dialog, an optional link from that
// path to the log, and the name the error message must quote.
void ViewerPageTest::theLogItselfIsNeverWritten_data() {
    QTest::addColumn<QString>("logName");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("link"); // made as a link to the log first: "hard" or "symbolic"
    QTest::addColumn<QString>("named");
    QTest::newRow("the log itself") << "FLUG.PNG"
                                    << "FLUG.PNG"
                                    << ""
                                    << "FLUG.PNG";
    // A name that differs only in letter case is refused like the log itself.
    QTest::newRow("other letter case") << "FLUG.PNG"
                                       << "flug.png"
                                       << ""
                                       << "flug.png";
    QTest::newRow("symbolic link") << "VXL00042.CSV"
                                   << "link.svg"
                                   << "symbolic"
                                   << "link.svg";
    // Through a hard link in a subfolder, the message quotes the log's own name, while for the
    // symbolic link it quotes the chosen name.
    QTest::newRow("hard link elsewhere") << "VXL00042.CSV"
                                         << "anderswo/bild.pdf"
                                         << "hard"
                                         << "VXL00042.CSV";
}

void ViewerPageTest::theLogItselfIsNeverWritten() {
    QFETCH(QString, logName);
    QFETCH(QString, chosen);
    QFETCH(QString, link);
    QFETCH(QString, named);
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    ScriptedDialogs messages;
    const QString log = folder.file(logName);
    ViewerWindow window;
    ShowWithCursors(window, log);
    const QString target = folder.file(chosen);
    // The chosen path's folder is created first, because the hard-link row puts it in a subfolder.
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    // QFile offers only symbolic links, so the hard link is made with POSIX link(), which returns
    // 0 on success.
    if (link == QLatin1String("symbolic"))
        QVERIFY(QFile::link(log, target));
    else if (link == QLatin1String("hard"))
        QVERIFY(::link(QFile::encodeName(log).constData(), QFile::encodeName(target).constData()) ==
                0);
    dialogs.imageAnswers << target;
    Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
    // Exactly one error is shown, quoting the name given in the row's named column.
    QCOMPARE(
        messages.errors,
        QStringList({QStringLiteral("'%1' ist die Log-Datei selbst und wird nicht überschrieben")
                         .arg(named)}));
    // The log's bytes must be unchanged after the refused save.
    QCOMPARE(ReadBytes(log), vx::test::KnownFlight());
    // For the letter-case row, no separate lower-case file may appear either; for every other row
    // the check holds trivially.
    QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("flug.png"))) ||
            chosen != QLatin1String("flug.png"));
}

QTEST_MAIN(ViewerPageTest)
#include "ViewerPageTest.moc"
