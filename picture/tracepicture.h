// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "trace/tracepainter.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

class QPainter;
class TraceModel;

// A picture of the trace, for a musician to keep or to send to a teacher:
// the trace as the Practice window draws it (by the same TracePainter), on
// a light palette that prints, whatever the desktop's theme, in DejaVu Sans
// (which the program installs with it, so that no label is a row of boxes),
// with a caption in its bottom-left corner that says whose Sa it counts
// from and when. Written as PNG or SVG.
class TracePicture
{
public:
    // "take.flac · Sa C♯3 (kali 1, 138.59 Hz) · 15 Dec 2026, 07:12", the
    // file's name only where there is one.
    static QString caption(const QString &saName, const QDateTime &when,
                           const QString &fileName = {});

    TracePicture(const TraceModel &model, QString caption);

    // The text's size, in pixels of the picture before any scale.
    void setTextSize(int pixels);
    // Draws these seconds of the session, not the model's ten, with marks
    // along the bottom for the time from the first.
    void showTimes(double first, double last);
    // The trace's size in the picture, its labels' room with it, before any
    // scale: the picture is as large again as its margins and caption need,
    // and never so narrow that its caption would be cut.
    void setTraceSize(const QSize &size) { m_traceSize = size; }
    QSize size() const;

    void paint(QPainter &painter);
    // At `scale` pixels for each of size()'s: 2 for a print.
    QImage image(double scale = 1.0);
    // Writes the picture to `path`, as SVG where it ends in ".svg", else as
    // PNG; the reason where it could not be written, else nothing.
    QString write(const QString &path, double scale = 1.0);

    // Where a moment of the session and a pitch lie in the picture, as last
    // painted (for tests).
    const TracePainter &trace() const { return m_painter; }

private:
    double margin() const;
    double stripHeight() const;
    void paintTimeMarks(QPainter &painter);

    const TraceModel &m_model;
    QString m_caption;
    QFont m_font;
    QSize m_traceSize{900, 500};
    std::optional<std::pair<double, double>> m_times;
    TracePainter m_painter;
};
