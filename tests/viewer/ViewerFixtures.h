#pragma once
// Logs for the viewer's tests, with figures that can be worked out by hand, and the window's
// reading of them.

#include "viewer/ViewerDialogs.h"
#include "viewer/ViewerWindow.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPointF>
#include <QPrinter>
#include <QSignalSpy>
#include <QSize>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>

#include <utime.h>

namespace vx::test {

// Sets the log's modification time, so that its base time is 12.06.2010 14:22:10 under TZ=UTC0.
inline bool SetLogTime(const QString& log, long seconds = 1276352530) {
    const utimbuf times{seconds, seconds};
    return ::utime(QFile::encodeName(log).constData(), &times) == 0;
}

// Opens `paths` as main does with its arguments and waits until every one is read.
inline void OpenAndWait(vx::view::ViewerWindow& window, const QStringList& paths) {
    QSignalSpy finished(&window, &vx::view::ViewerWindow::readingFinished);
    window.openLogs(paths);
    QVERIFY(finished.wait(20000));
}

// Answers the viewer's own file dialogs from a script; an empty script cancels.
class ScriptedViewerDialogs final : public vx::view::ViewerDialogs {
  public:
    ScriptedViewerDialogs() { vx::view::InstallViewerDialogs(this); }
    ~ScriptedViewerDialogs() override { vx::view::InstallViewerDialogs(nullptr); }
    QStringList OpenLogs(QWidget*, const QString& filter, const QString&) override {
        filters << filter;
        return logAnswers.isEmpty() ? QStringList() : logAnswers.takeFirst();
    }
    std::optional<QString> OpenFolder(QWidget*, const QString&) override {
        return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.takeFirst();
    }
    std::optional<QString> SaveImage(QWidget*, const QString& path) override {
        proposals << path;
        return imageAnswers.isEmpty() ? std::nullopt : imageAnswers.takeFirst();
    }
    std::optional<QSize> ImageSize(QWidget*, const QSize& size) override {
        sizeProposals << size;
        return sizeAnswers.isEmpty() ? std::optional<QSize>(size) : sizeAnswers.takeFirst();
    }
    // Answers "Felder…" with `fieldsAnswer` applied to the choices it is given.
    bool ChooseFields(QWidget*, QList<vx::view::FieldChoice>& choices) override {
        fieldChoices = choices;
        if (!fieldsAnswer)
            return false;
        fieldsAnswer(choices);
        return true;
    }
    // Prints into `printFile` as PDF, or cancels without one.
    bool Print(QWidget*, QPrinter& printer) override {
        if (printFile.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        return true;
    }
    QList<QStringList> logAnswers;
    QList<std::optional<QString>> folderAnswers;
    QList<std::optional<QString>> imageAnswers;
    QList<std::optional<QSize>> sizeAnswers; // none left: the proposed size
    QString printFile;
    std::function<void(QList<vx::view::FieldChoice>&)> fieldsAnswer; // none: cancel
    QList<vx::view::FieldChoice> fieldChoices;
    QStringList filters;
    QStringList proposals;
    QList<QSize> sizeProposals;
};

// Section 1: LogTime 0 to 20, baro climbing 2 m/s for 10 s from 100.0 m, then sinking 1 m/s;
// GPS height 100 + t m, speed 30 + t km/h, position moving 0.01' north and east each second.
// Section 2 (after a gap): LogTime 100 and 101 without position. Two data lines that are no
// sample (unless left out), and a heading.
inline QByteArray KnownFlight(bool withBadLines = true) {
    QByteArray log = "Volantrix Log;V0.394\r\n";
    for (int t = 0; t <= 20; ++t) {
        const int baro = t <= 10 ? 1000 + 20 * t : 1200 - 10 * (t - 10);
        log += QByteArray::number(t % 100) + ";1000;" + QByteArray::number(t) + ";25;" +
               QByteArray::number(baro) + ";118;23;8;0;0;" + QByteArray::number(8123456 + 100 * t) +
               ";" + QByteArray::number(48123456 + 100 * t) + ";" + QByteArray::number(100 + t) +
               ";" + QByteArray::number(30 + t) + ";0;7;0\r\n";
        if (t == 7 && withBadLines)
            log += "07;1000;abc;25;1140;118;23;8;0;0;8124156;48124156;107;37;0;7;0\r\n";
    }
    if (withBadLines)
        log += "21;1000;21;25;1.5;118;23;8;0;0;8124156;48124156;107;37;0;7;0\r\n";
    log += "00;1000;100;25;505;118;23;8;0;0;0;0;7;0;0;7;0\r\n"
           "01;1000;101;25;505;118;23;8;0;0;0;0;7;0;0;7;0\r\n";
    return log;
}

inline QByteArray NoSampleLog() {
    return "Volantrix Log;V0.394\r\nkeine;Daten\r\n\r\n";
}

// A long, steady flight of `lines` samples.
inline QByteArray LongFlight(int lines) {
    QByteArray log;
    log.reserve(static_cast<qsizetype>(lines) * 72);
    for (int t = 0; t < lines; ++t) {
        log += QByteArray::number(t % 100) + ";12345;" + QByteArray::number(t) + ";3;" +
               QByteArray::number(4500 + t % 400) + ";5000;50;50;500;5;" +
               QByteArray::number(8123456 + t % 5000) + ";" +
               QByteArray::number(48123456 + t % 7000) + ";780;" + QByteArray::number(t % 120) +
               ";5000;500;5000\r\n";
    }
    return log;
}

// A position in degrees as the log holds it: degrees and minutes, DDDMMmmmm, negative for west
// and south.
inline QByteArray NmeaField(double degrees) {
    const double magnitude = std::abs(degrees);
    const double whole = std::floor(magnitude);
    const long long encoded =
        static_cast<long long>(whole) * 1000000 + std::llround((magnitude - whole) * 60 * 10000);
    return QByteArray::number(degrees < 0 ? -encoded : encoded);
}

// One flight along `positions` (longitude, latitude in degrees), a sample a second, climbing.
inline QByteArray FlightAlong(const QList<QPointF>& positions) {
    QByteArray log;
    for (qsizetype t = 0; t < positions.size(); ++t)
        log += QByteArray::number(t % 100) + ";1000;" + QByteArray::number(t) + ";25;" +
               QByteArray::number(1000 + 5 * t) + ";118;23;8;0;0;" + NmeaField(positions[t].x()) +
               ";" + NmeaField(positions[t].y()) + ";100;30;0;7;0\r\n";
    return log;
}

// From (longitude, latitude) `from`, `count` samples `stepMetres` apart towards `bearing` degrees.
inline QList<QPointF> Line(QPointF from, double bearing, double stepMetres, int count) {
    constexpr double kMetresPerDegree = 111319.49; // along a meridian
    const double radians = bearing * 3.14159265358979 / 180;
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double north = std::cos(radians) * stepMetres * i / kMetresPerDegree;
        const double east = std::sin(radians) * stepMetres * i / kMetresPerDegree /
                            std::cos(from.y() * 3.14159265358979 / 180);
        double longitude = from.x() + east;
        if (longitude > 180)
            longitude -= 360;
        points << QPointF(longitude, from.y() + north);
    }
    return points;
}

} // namespace vx::test
