// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The trace painted into an image, as a picture of it is made: each swara's
// line and the pitch lie at the height the model gives them, whatever the
// saptaks, the zoom and the pixels' scale; a komal swara's label is
// underlined as Bhatkhande writes it, in pixels and not by the font (which
// an SVG file would lose); and the picture is light, whatever the desktop's
// theme, with its caption whole.
#include "picture/tracepicture.h"
#include "trace/pitchtrace.h"
#include "trace/tracemodel.h"
#include "trace/tracepainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

constexpr double kSa = 138.5913;

double hertz(double cents) { return kSa * std::exp2(cents / 1200.0); }

// After two seconds of silence, each held for two seconds in turn, a
// hundred readings a second: Sa, komal Re, Ga, Pa, Ni; then Mandra Pa, for a
// picture that spans the mandra saptak.
const double kSung[] = {0.0, 111.73, 386.31, 701.96, 1088.27, -498.04};

QPalette lightPalette()
{
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, Qt::blue);
    light.setColor(QPalette::Mid, Qt::gray);
    return light;
}

bool isInk(QRgb pixel) { return qGray(pixel) < 200; }
// The faintest line's grey (a komal swara's), too.
bool isMark(QRgb pixel) { return qGray(pixel) < 245; }
// The pitch curve's dark orange, on white.
bool isCurve(QRgb pixel) { return qRed(pixel) > 120 && qGreen(pixel) < 150 && qBlue(pixel) < 90; }

// The rows, in logical pixels, where the curve's colour lies in the image's
// column at logical x.
double curveRow(const QImage &image, double x, double scale)
{
    const int column = static_cast<int>(std::lround(x * scale));
    double sum = 0.0;
    int count = 0;
    for (int row = 0; row < image.height(); ++row) {
        if (isCurve(image.pixel(column, row))) {
            sum += row;
            ++count;
        }
    }
    return count == 0 ? -1000.0 : (sum / count + 0.5) / scale;
}

// Whether ink lies within a pixel of logical row y, anywhere from logical x
// for `span` pixels, and none 4 pixels above and below it.
bool lineAt(const QImage &image, double x, double span, double y, double scale)
{
    const auto inkInRow = [&](double at) {
        for (int column = static_cast<int>(x * scale); column < (x + span) * scale; ++column) {
            if (isMark(image.pixel(column, static_cast<int>(std::floor(at * scale)))))
                return true;
        }
        return false;
    };
    return (inkInRow(y - 0.5) || inkInRow(y) || inkInRow(y + 0.5)) && !inkInRow(y - 4) &&
           !inkInRow(y + 4);
}

} // namespace

class TestTracePainter : public QObject
{
    Q_OBJECT

private slots:
    void linesAndPitchLieWhereTheModelPutsThem_data();
    void linesAndPitchLieWhereTheModelPutsThem();
    void pictureIsLightWithItsCaptionWhole();
};

void TestTracePainter::linesAndPitchLieWhereTheModelPutsThem_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("scale");
    QTest::newRow("madhya") << int(SaptakRange::Madhya) << 0 << 1.0;
    QTest::newRow("mandra and madhya") << int(SaptakRange::MandraMadhya) << 0 << 1.0;
    QTest::newRow("zoomed in twice") << int(SaptakRange::Madhya) << 2 << 1.0;
    QTest::newRow("madhya, scale 2") << int(SaptakRange::Madhya) << 0 << 2.0;
    QTest::newRow("all three, zoomed once, scale 2") << int(SaptakRange::All) << 1 << 2.0;
}

// The painter is handed a rectangle away from the image's corner, so that
// an offset forgotten shows.
void TestTracePainter::linesAndPitchLieWhereTheModelPutsThem()
{
    QFETCH(int, range);
    QFETCH(int, zoom);
    QFETCH(double, scale);

    PitchTrace trace;
    for (std::size_t note = 0; note < std::size(kSung); ++note) {
        for (int i = 0; i < 200; ++i)
            trace.add(static_cast<double>(note + 1) * 2.0 + i / 100.0, hertz(kSung[note]));
    }
    TraceModel model(trace);
    model.setSa(kSa);
    model.setRange(static_cast<SaptakRange>(range));
    for (int i = 0; i < zoom; ++i)
        model.zoomIn();

    TracePainter painter(model);
    painter.setPalette(lightPalette());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setTimes(0.0, 2.0 * static_cast<double>(std::size(kSung) + 1));
    QImage image(QSize(900, 700) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        QPainter onto(&image);
        painter.paint(onto, QRectF(30, 20, 840, 660));
    }
    const QRectF &plot = painter.plot();
    QVERIFY(QRectF(30, 20, 840, 660).contains(plot));

    // The pitch: each note sung in view, at its height in the middle of its
    // two seconds.
    int notesSeen = 0;
    for (std::size_t note = 0; note < std::size(kSung); ++note) {
        const double cents = kSung[note];
        if (cents < model.low() + 5 || cents > model.high() - 5)
            continue;
        ++notesSeen;
        const double x = painter.xOf(static_cast<double>(note + 1) * 2.0 + 1.0);
        QVERIFY(x > plot.left() && x < plot.right());
        const double y = curveRow(image, x, scale);
        QVERIFY2(std::fabs(y - painter.yOf(cents)) <= 1.0,
                 qPrintable(QStringLiteral("note at %1 cents: at y %2, not %3")
                                .arg(cents)
                                .arg(y)
                                .arg(painter.yOf(cents))));
    }
    QVERIFY(notesSeen >= 1);

    // The swaras' lines, where the pitch is not: in the silence before the
    // first note, over the plot's first tenth, every swara two semitones clear of
    // its neighbours is a line at its height (the others lie too close for
    // a clear row between them).
    const std::vector<SwaraLine> lines = model.lines();
    QVERIFY(!lines.empty());
    int linesSeen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double y = painter.yOf(lines[i].cents);
        const bool clear = (i == 0 || painter.yOf(lines[i - 1].cents) - y > 8) &&
                           (i + 1 == lines.size() || y - painter.yOf(lines[i + 1].cents) > 8);
        if (!clear || y < plot.top() + 5 || y > plot.bottom() - 5)
            continue;
        ++linesSeen;
        QVERIFY2(lineAt(image, plot.left() + 2, plot.width() / 10, y, scale),
                 qPrintable(QStringLiteral("%1 at y %2").arg(lines[i].label).arg(y)));
    }
    QVERIFY(linesSeen >= 1);

    // Each label beside its line; a komal swara's with a row of ink below
    // its letters, the width of the label.
    int komalSeen = 0;
    for (const TracePainter::Label &label : painter.labels()) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const SwaraLine &l) {
            return l.label == label.text &&
                   std::fabs(painter.yOf(l.cents) - label.rect.center().y()) < 1.0;
        });
        if (line == lines.end())
            continue; // a target's
        QVERIFY(label.rect.right() < plot.left());
        if (line->swara.mark != calc::Swara::Mark::Komal)
            continue;
        ++komalSeen;
        bool underlined = false;
        for (int row = static_cast<int>(label.rect.center().y() * scale);
             row < (label.rect.bottom() + 2) * scale && !underlined; ++row) {
            int ink = 0;
            const int from = static_cast<int>(std::ceil(label.rect.left() * scale));
            const int to = static_cast<int>(std::floor(label.rect.right() * scale));
            for (int column = from; column < to; ++column)
                ink += isInk(image.pixel(column, row));
            underlined = ink >= (to - from) * 9 / 10;
        }
        QVERIFY2(underlined, qPrintable(label.text));
    }
    QVERIFY(komalSeen >= 1 || zoom > 0);
}

// A dark desktop does not darken the picture, and a caption longer than the
// trace is wide widens the picture rather than being cut.
void TestTracePainter::pictureIsLightWithItsCaptionWhole()
{
    QPalette dark;
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Window, Qt::black);
    QGuiApplication::setPalette(dark);

    PitchTrace trace;
    for (int i = 0; i < 300; ++i)
        trace.add(i / 100.0, hertz(701.96));
    TraceModel model(trace);
    model.setSa(kSa);
    const QString caption = TracePicture::caption(QStringLiteral("C\u266f3 (kali 1, 138.59 Hz)"),
                                                  QDateTime(QDate(2026, 12, 15), QTime(7, 12, 30)),
                                                  QStringLiteral("a-long-name.flac"));
    QCOMPARE(caption, QStringLiteral("a-long-name.flac \u00b7 Sa C\u266f3 (kali 1, 138.59 Hz) "
                                     "\u00b7 15 Dec 2026, 07:12"));
    TracePicture picture(model, caption);
    picture.setTraceSize(QSize(200, 300));
    for (const double scale : {1.0, 2.0}) {
        const QImage image = picture.image(scale);
        QCOMPARE(image.size(), picture.size() * scale);
        QVERIFY(picture.size().width() > 200);
        QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
        // The caption's ink, on its row at the foot: none at the right edge.
        int rightmost = -1;
        for (int row = image.height() * 7 / 8; row < image.height(); ++row) {
            for (int column = 0; column < image.width(); ++column) {
                if (isInk(image.pixel(column, row)))
                    rightmost = std::max(rightmost, column);
            }
        }
        QVERIFY(rightmost > image.width() * 3 / 4);
        QVERIFY(rightmost < image.width() - 4 * scale);
    }
    QGuiApplication::setPalette(QPalette());
}

QTEST_MAIN(TestTracePainter)
#include "tracepainter_test.moc"
