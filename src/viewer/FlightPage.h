#pragma once
// The page of a flight that "Diagramm speichern…" writes and "Drucken…" prints: a title with the
// log's name, the date, the flight and its times of day; the track; the plots as shown; the
// figures and the cursors' values.

#include "FlightText.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>

class QPaintDevice;

namespace vx::view {

class PlotPanel;
class TrackView;

struct FlightPage {
    QString title;
    QList<Figure> figures;
    QStringList cursorLines;
    TrackView* track = nullptr;
    PlotPanel* plots = nullptr;
};

enum class PageFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (any letter case); none for another one.
std::optional<PageFormat> PageFormatOf(const QString& fileName);

// Paints the page onto a device of `size` pixels (or points).
void PaintPage(QPaintDevice& device, const QSize& size, const FlightPage& page);

// The page as the bytes of a file: a PNG of `pixels`, an SVG or a one-page PDF (A4 landscape).
std::string PageFile(const FlightPage& page, PageFormat format, const QSize& pixels);

} // namespace vx::view
