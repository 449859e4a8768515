// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "picture/tracepicture.h"

#include "trace/tracemodel.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <array>
#include <cmath>
#include <utility>

namespace {

// Black on white, a blue target and a dark orange pitch: a page's colours,
// which print as they show.
QPalette printable()
{
    QPalette colours;
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::Text, QColor(25, 25, 25));
    colours.setColor(QPalette::WindowText, QColor(25, 25, 25));
    colours.setColor(QPalette::Highlight, QColor(30, 90, 180));
    colours.setColor(QPalette::Mid, QColor(140, 140, 140));
    return colours;
}

// "1:05".
QString minutesAndSeconds(double seconds)
{
    // Negative times count as zero, and seconds round to the nearest whole: 65.4 gives "1:05",
    // 59.6 gives "1:00".
    const auto whole = static_cast<long long>(std::lround(std::max(seconds, 0.0)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString TracePicture::caption(const QString &saName, const QDateTime &when, const QString &fileName)
{
    // The date in words that read the same in every country: "15 Dec 2026".
    QString words =
        QStringLiteral("Sa %1 \u00b7 %2")
            .arg(saName, QLocale::c().toString(when, QStringLiteral("d MMM yyyy, HH:mm")));
    // The file's name and its separator go first only where there is a name.
    if (!fileName.isEmpty())
        words.prepend(fileName + QStringLiteral(" \u00b7 "));
    return words;
}

TracePicture::TracePicture(const TraceModel &model, QString caption)
    : m_model(model)
    , m_caption(std::move(caption))
    , m_font(QStringLiteral("DejaVu Sans"))
    , m_painter(model)
{
    m_font.setPixelSize(14);
    m_painter.setPalette(printable());
}

void TracePicture::setTextSize(int pixels) { m_font.setPixelSize(std::max(pixels, 6)); }

void TracePicture::showTimes(double first, double last)
{
    // Once set, the times stay, and the strip below the trace keeps a row for their marks.
    m_times = {first, last};
    m_painter.setTimes(first, last);
}

double TracePicture::margin() const { return QFontMetricsF(m_font).height() * 0.6; }

// Below the trace: a row of time marks, where there are any, then the
// caption's.
double TracePicture::stripHeight() const
{
    const double line = QFontMetricsF(m_font).height();
    // With times, a line height h for the marks plus 1.4 h for the caption, 2.4 h in all; without
    // them, 1.4 h.
    return (m_times ? line : 0.0) + line * 1.4;
}

QSize TracePicture::size() const
{
    const double edge = 2 * margin();
    const double caption = QFontMetricsF(m_font).horizontalAdvance(m_caption);
    // The larger of the trace's and the caption's width, plus two margins, rounded up.
    return {static_cast<int>(std::ceil(std::max<double>(m_traceSize.width(), caption) + edge)),
            static_cast<int>(std::ceil(m_traceSize.height() + stripHeight() + edge))};
}

void TracePicture::paint(QPainter &painter)
{
    const QRectF whole(QPointF(0, 0), QSizeF(size()));
    const QPalette colours = printable();
    painter.fillRect(whole, colours.color(QPalette::Base));
    const double edge = margin();
    // The trace takes the whole width between the margins, so a caption wider than the trace
    // widens the trace too; the strip lies below the trace's height.
    const QRectF traceRect(edge, edge, whole.width() - 2 * edge, m_traceSize.height());
    m_painter.setFont(m_font);
    m_painter.paint(painter, traceRect);
    // Antialiasing and the font are for the marks and the caption only, and restore() hands the
    // caller's painter back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_font);
    if (m_times)
        paintTimeMarks(painter);
    const QFontMetricsF metrics(m_font, painter.device());
    const QRectF caption(edge, whole.bottom() - edge - metrics.height(), whole.width() - 2 * edge,
                         metrics.height());
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    painter.restore();
}

// A mark every so many seconds, as many as there is room for words under.
void TracePicture::paintTimeMarks(QPainter &painter)
{
    // The plot is the trace painter's from the paint just done, so the marks need paint() to have
    // drawn the trace first; !(last > first) also turns away a NaN span.
    const QRectF &plot = m_painter.plot();
    const auto [first, last] = *m_times;
    if (plot.width() < 10 || !(last > first))
        return;
    const QFontMetricsF metrics(m_font, painter.device());
    const double room = metrics.horizontalAdvance(QStringLiteral("00:00")) * 2.0;
    constexpr std::array<double, 12> kSteps = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1200, 1800};
    double step = kSteps.back();
    for (const double candidate : kSteps) {
        // The first step whose marks lie at least twice the width of "00:00" apart: 60 seconds
        // over 600 pixels with room for 80 tries 10, 20, 50, then 100 pixels, so 10 seconds.
        if (candidate / (last - first) * plot.width() >= room) {
            step = candidate;
            break;
        }
    }
    const QColor text = printable().color(QPalette::Text);
    // Marks fall on multiples of the step and are labelled from the first second shown: from 12
    // with a step of 10, marks at 20 and 30 read 0:08 and 0:18. The 1e-9 lets a mark on the last
    // second survive rounding.
    for (double time = std::ceil(first / step) * step; time <= last + 1e-9; time += step) {
        const double x = m_painter.xOf(time);
        painter.setPen(QPen(printable().color(QPalette::Mid), 1.0));
        painter.drawLine(QPointF(x, plot.bottom()),
                         QPointF(x, plot.bottom() + metrics.height() / 3));
        const QString words = minutesAndSeconds(time - first);
        const double width = metrics.horizontalAdvance(words);
        // The label's centre is held between the plot's left and right ends, so an end label may
        // reach half its width into the margin.
        const double left =
            std::clamp(x - width / 2, plot.left() - width / 2, plot.right() - width / 2);
        painter.setPen(text);
        painter.drawText(
            QRectF(left, plot.bottom() + metrics.height() / 3, width, metrics.height()),
            Qt::AlignCenter, words);
    }
}

QImage TracePicture::image(double scale)
{
    const QSize logical = size();
    // The pixel size is the logical size times the scale, rounded up, and the pixel ratio lets
    // paint() work in logical units: scale 2 turns 1000 by 600 into 2000 by 1200.
    QImage picture(QSize(static_cast<int>(std::ceil(logical.width() * scale)),
                         static_cast<int>(std::ceil(logical.height() * scale))),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paint(painter);
    painter.end();
    return picture;
}

QString TracePicture::write(const QString &path, double scale)
{
    // Written whole or not at all: a picture cut short by a full disc
    // leaves the one it replaces.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size());
        svg.setViewBox(QRect(QPoint(0, 0), size()));
        // A screen's pixels, so that a viewer shows it at the size the PNG has.
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("Veltrane"));
        svg.setDescription(m_caption);
        QPainter painter;
        // Returning without commit() leaves any file already at `path` as it was.
        if (!painter.begin(&svg))
            return QStringLiteral("the SVG could not be drawn");
        paint(painter);
        painter.end();
    } else if (!image(scale).save(&file, "PNG")) {
        // The encoder can fail with no device error, hence the fallback words.
        return file.errorString().isEmpty() ? QStringLiteral("the PNG could not be written")
                                            : file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    // An empty string means the picture was written and committed.
    return {};
}
