/*
 * Lays out a flight's page on any paint device, then wraps it into PNG, SVG or PDF bytes.
 * PaintPage places the title across the top, the track view scaled into the upper half of a left
 * column with the figures and cursor lines below it, and the plots in the right column.
 * PaintFigures draws the label and value table. PageFile picks the device for the format, paints
 * into an in-memory buffer and returns its bytes.
 */
#include "FlightPage.h"

#include "PlotPanel.h"
#include "TrackView.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <qcustomplot.h>

#include <algorithm>

namespace vx::view {

namespace {

// On a 1600-pixel-wide page the margin is 40 pixels, used around the page and as the gap between
// columns and blocks.
constexpr double kMargin = 0.025; // of the page's width

// Draws the figures as two columns, label and value, from `area`'s top; returns the height used.
int PaintFigures(QPainter& painter, const QRect& area, const QList<Figure>& figures,
                 const QStringList& cursorLines) {
    const QFontMetrics metrics(painter.font());
    int labelWidth = 0;
    for (const Figure& f : figures)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(f.label));
    // All values start at one x: past the widest label, plus a gap of two 'M' widths.
    const int gap = metrics.horizontalAdvance(QStringLiteral("MM"));
    int y = area.top();
    const int line = metrics.lineSpacing();
    for (const Figure& f : figures) {
        painter.drawText(QRect(area.left(), y, labelWidth, line), Qt::AlignLeft, f.label);
        painter.drawText(
            QRect(area.left() + labelWidth + gap, y, area.width() - labelWidth - gap, line),
            Qt::AlignLeft, f.value);
        y += line;
    }
    // Half a line separates the table from the cursor lines, which wrap to the area's width and
    // advance by the height they actually took.
    y += line / 2;
    for (const QString& text : cursorLines) {
        const QRect bounds = painter.boundingRect(
            QRect(area.left(), y, area.width(), area.height()), Qt::TextWordWrap, text);
        painter.drawText(bounds, Qt::TextWordWrap, text);
        y += bounds.height();
    }
    return y - area.top();
}

} // namespace

std::optional<PageFormat> PageFormatOf(const QString& fileName) {
    // Only the last suffix counts, in any letter case: Flight.PDF gives Pdf and a.tar.png gives
    // Png.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return PageFormat::Png;
    if (suffix == QLatin1String("svg"))
        return PageFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return PageFormat::Pdf;
    return std::nullopt;
}

void PaintPage(QPaintDevice& device, const QSize& size, const FlightPage& page) {
    QCPPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The white fill comes first so every device gets an opaque background under the drawing.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const int margin = static_cast<int>(size.width() * kMargin);
    const QRect inner = QRect(QPoint(0, 0), size).adjusted(margin, margin, -margin, -margin);

    // Fonts in proportion to the page, whatever its resolution.
    QFont font = painter.font();
    // The title is one 38th of the page height and the body text one 62nd, with floors of 8 and 7
    // pixels: a 1240-high page gives 32 and 20.
    font.setPixelSize(std::max(8, size.height() / 38));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The title band is one and a half lines of the title font, and the body starts below it.
    const int titleHeight = QFontMetrics(font).lineSpacing() * 3 / 2;
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignTop, page.title);
    font.setBold(false);
    font.setPixelSize(std::max(7, size.height() / 62));
    painter.setFont(font);

    const QRect body = inner.adjusted(0, titleHeight, 0, 0);
    // The left column takes 36 percent of the body; the right column takes the rest, less one
    // margin of gap.
    const int leftWidth = body.width() * 36 / 100;
    const QRect left(body.left(), body.top(), leftWidth, body.height());
    const QRect right(body.left() + leftWidth + margin, body.top(),
                      body.width() - leftWidth - margin, body.height());

    // The track in the upper part of the left column, as it is shown, scaled to fit.
    const QRect trackArea(left.left(), left.top(), left.width(), left.height() * 50 / 100);
    int trackBottom = left.top();
    // A missing track, or one with no size, is skipped, and the figures then start at the column's
    // top.
    if (page.track && page.track->width() > 0 && page.track->height() > 0) {
        const QSize shown = page.track->size();
        // One scale for both axes keeps the track's proportions: a 600 by 400 track in a 550 by
        // 500 area scales by 550/600, about 0.92, to about 550 by 367.
        const double scale = std::min(trackArea.width() / double(shown.width()),
                                      trackArea.height() / double(shown.height()));
        painter.save();
        painter.translate(trackArea.topLeft());
        painter.scale(scale, scale);
        // The widget renders through the scaled painter, and restore drops that transform before
        // the frame is drawn in page units.
        page.track->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
        painter.setPen(Qt::gray);
        painter.drawRect(QRectF(trackArea.left(), trackArea.top(), shown.width() * scale,
                                shown.height() * scale));
        painter.setPen(Qt::black);
        // The figures start one margin below the track's scaled height, not below the whole track
        // area.
        trackBottom = trackArea.top() + static_cast<int>(shown.height() * scale);
    }
    const QRect figuresArea(left.left(), trackBottom + margin, left.width(),
                            left.bottom() - trackBottom - margin);
    PaintFigures(painter, figuresArea, page.figures, page.cursorLines);

    if (page.plots) {
        painter.save();
        painter.translate(right.topLeft());
        // toPainter draws the plots at the right column's size, which can differ from their size
        // on screen.
        page.plots->toPainter(&painter, right.width(), right.height());
        painter.restore();
        // Back to the size on the screen.
        page.plots->replot(QCustomPlot::rpQueuedReplot);
    }
}

std::string PageFile(const FlightPage& page, PageFormat format, const QSize& pixels) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case PageFormat::Png: {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        PaintPage(image, pixels, page);
        image.save(&buffer, "PNG");
        break;
    }
    case PageFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(pixels);
        // The view box equals the pixel size, so the page's pixel coordinates map one to one.
        svg.setViewBox(QRect(QPoint(0, 0), pixels));
        svg.setTitle(page.title);
        svg.setDescription(QStringLiteral("VolantrixTool Flugansicht"));
        PaintPage(svg, pixels, page);
        break;
    }
    case PageFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(page.title);
        pdf.setCreator(QStringLiteral("VolantrixTool Flugansicht"));
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        // At 150 dots per inch, A4 landscape is about 1754 by 1240 device units, and that size,
        // not `pixels`, is what the PDF is painted at.
        pdf.setResolution(150);
        const QSize size(pdf.width(), pdf.height());
        PaintPage(pdf, size, page);
        break;
    }
    }
    buffer.close();
    // The bytes are copied out by size, so zero bytes inside the image data are kept.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace vx::view
