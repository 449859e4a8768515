// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The trace a musician reads: the saptaks chosen stay whatever is sung, its
// labels never cover one another at any size, in a light theme or a dark
// one (and, as ctest runs it again, at scale 2), the zoom closes in around
// the target, and the session is kept and scrolled back through in a ring
// that never grows.
#include "practice/traceview.h"
#include "raga/names.h"
#include "raga/scale.h"
#include "trace/pitchtrace.h"
#include "trace/tracemodel.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

constexpr double kSa = 138.5913;
const double kThird = 1200.0 * std::log2(1.25);

double hertz(double cents) { return kSa * std::exp2(cents / 1200.0); }

// The answer 5/4, or a set's swaras as "Practise this" hands them over.
QList<PracticeTarget> targetsNamed(const QString &name)
{
    if (name == QLatin1String("5/4"))
        return {{kThird, name}};
    const raga::Scale scale = raga::scaleOf(*raga::findChoice(name.toStdString()));
    return practiceTargets(raga::swaraSet(scale, scale.usual));
}

// Sung for `seconds` from `start`, a hundred readings a second, from `from`
// cents to `to` cents from Sa.
void sing(PitchTrace &trace, double start, double seconds, double from, double to)
{
    const int count = static_cast<int>(seconds * 100);
    for (int i = 0; i < count; ++i)
        trace.add(start + i / 100.0, hertz(from + (to - from) * i / count));
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(60, 140, 230));
    dark.setColor(QPalette::Mid, QColor(90, 90, 90));
    return dark;
}

struct Trace {
    PitchTrace trace;
    TraceModel model{trace};
    TraceView view{&model};
};

} // namespace

Q_DECLARE_METATYPE(SaptakRange)

class TestTrace : public QObject
{
    Q_OBJECT

private slots:
    void labelsNeverOverlap_data();
    void labelsNeverOverlap();
    void rangeStaysWhateverIsSung_data();
    void rangeStaysWhateverIsSung();
    void zoomClosesInAroundTheTarget();
    void sessionIsScrolledBackAndFollowedAgain();
    void ringKeepsTheLatestAndNeverGrows();
};

void TestTrace::labelsNeverOverlap_data()
{
    QTest::addColumn<SaptakRange>("range");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("targets");
    const std::pair<SaptakRange, const char *> ranges[] = {
        {SaptakRange::Madhya, "madhya"},
        {SaptakRange::MandraMadhya, "mandra and madhya"},
        {SaptakRange::MadhyaTar, "madhya and tar"},
        {SaptakRange::All, "all three"}};
    for (const auto &[range, name] : ranges) {
        for (const QSize size : {QSize(400, 300), QSize(1600, 1000)}) {
            for (const bool dark : {false, true}) {
                QTest::addRow("%s, %dx%d, %s", name, size.width(), size.height(),
                              dark ? "dark" : "light")
                    << range << size << dark << QStringLiteral("5/4");
            }
        }
        // A raga's lines with room for each, and the 22 shrutis' crowded.
        QTest::addRow("%s, Bhupali", name) << range << QSize(1600, 1000) << false << "Bhupali";
        QTest::addRow("%s, the 22 shrutis", name) << range << QSize(400, 300) << true << "shrutis";
    }
}

// Every label's rectangle, at every zoom and either measure of the swaras,
// lies within the trace and clear of every other; every Sa in view keeps
// its label, and where there is room, as in 1600x1000, every swara and every
// target line does.
void TestTrace::labelsNeverOverlap()
{
    QFETCH(SaptakRange, range);
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    QFETCH(QString, targets);

    Trace t;
    sing(t.trace, 0.0, 4.0, 0.0, 700.0);
    t.model.setSa(kSa);
    t.model.setRange(range);
    t.model.setTargets(targetsNamed(targets));
    if (dark)
        t.view.setPalette(darkPalette());
    t.view.resize(size);
    for (const SwaraMeasure measure : {SwaraMeasure::Just, SwaraMeasure::EqualTemperament}) {
        t.model.setMeasure(measure);
        while (t.model.isZoomed())
            t.model.zoomOut();
        while (true) {
            const QString where = QStringLiteral("measure %1, cents %2 to %3")
                                      .arg(int(measure))
                                      .arg(t.model.low())
                                      .arg(t.model.high());
            QVERIFY(!t.view.grab().isNull());
            const QList<TraceView::Label> &labels = t.view.labels();
            QStringList texts;
            for (qsizetype i = 0; i < labels.size(); ++i) {
                texts.append(labels[i].text);
                QVERIFY2(QRectF(t.view.rect()).contains(labels[i].rect), qPrintable(where));
                for (qsizetype j = i + 1; j < labels.size(); ++j)
                    QVERIFY2(!labels[i].rect.intersects(labels[j].rect),
                             qPrintable(QStringLiteral("%1: %2 and %3 overlap")
                                            .arg(where, labels[i].text, labels[j].text)));
            }
            for (const SwaraLine &line : t.model.lines()) {
                // Every Sa in view is named; with room, every swara is.
                if (line.swara.step == 0 || size.height() >= 1000) {
                    QVERIFY2(texts.removeOne(line.label),
                             qPrintable(QStringLiteral("%1: no label %2 among %3")
                                            .arg(where, line.label, texts.join(' '))));
                }
            }
            for (const PracticeTarget &line : t.model.targets()) {
                const bool shown = line.cents >= t.model.low() && line.cents <= t.model.high();
                if (size.height() >= 1000 && (shown || !line.step)) {
                    const QString label =
                        shown ? line.name
                              : (line.cents > t.model.high() ? "\u25b2 " : "\u25bc ") + line.name;
                    QVERIFY2(texts.removeOne(label),
                             qPrintable(QStringLiteral("%1: no label %2 among %3")
                                            .arg(where, label, texts.join(' '))));
                }
            }
            if (!t.model.canZoomIn())
                break;
            t.model.zoomIn();
        }
    }
}

void TestTrace::rangeStaysWhateverIsSung_data()
{
    QTest::addColumn<SaptakRange>("range");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("madhya") << SaptakRange::Madhya << 0.0 << 1200.0;
    QTest::newRow("mandra and madhya") << SaptakRange::MandraMadhya << -1200.0 << 1200.0;
    QTest::newRow("madhya and tar") << SaptakRange::MadhyaTar << 0.0 << 2400.0;
    QTest::newRow("all three") << SaptakRange::All << -1200.0 << 2400.0;
}

void TestTrace::rangeStaysWhateverIsSung()
{
    QFETCH(SaptakRange, range);
    QFETCH(double, low);
    QFETCH(double, high);
    Trace t;
    t.model.setSa(kSa);
    t.model.setRange(range);
    t.view.resize(600, 400);
    const double bottom = t.model.low();
    const double top = t.model.high();
    // Sa and Sa' of the saptaks chosen lie within, near the edges.
    QVERIFY(bottom < low && low - bottom <= 60.0);
    QVERIFY(top > high && top - high <= 60.0);
    // Sung far below, far above, then nothing: the span never moves.
    double start = 0.0;
    for (const double cents : {-2500.0, 3700.0, 100.0, -600.0}) {
        sing(t.trace, start, 3.0, cents, cents + 50.0);
        t.trace.add(start + 3.0, 0.0);
        start += 4.0;
        t.model.traceChanged();
        t.view.grab();
        QCOMPARE(t.model.low(), bottom);
        QCOMPARE(t.model.high(), top);
    }
}

void TestTrace::zoomClosesInAroundTheTarget()
{
    Trace t;
    t.model.setSa(kSa);
    t.model.setRange(SaptakRange::All);
    sing(t.trace, 0.0, 2.0, 690.0, 700.0);
    t.model.setTargets({{kThird, QStringLiteral("5/4")}});
    t.view.resize(600, 400);
    // The mouse wheel, a notch at a time, as + does.
    const auto wheel = [&t](int notches) {
        QWheelEvent event(QPointF(300, 200), t.view.mapToGlobal(QPointF(300, 200)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&t.view, &event);
    };
    int notches = 0;
    while (t.model.canZoomIn()) {
        wheel(1);
        ++notches;
        QVERIFY(t.model.low() < kThird && kThird < t.model.high());
    }
    QCOMPARE(t.model.low(), kThird - TraceModel::kClosest);
    QCOMPARE(t.model.high(), kThird + TraceModel::kClosest);
    // A ±20-cent andolan fills most of the height.
    QVERIFY((40.0) / (t.model.high() - t.model.low()) >= 0.4);
    // A new target moves the zoom to it.
    t.model.setTargets({{700.0, QStringLiteral("Pa")}});
    QCOMPARE(t.model.low(), 700.0 - TraceModel::kClosest);
    wheel(-notches);
    QVERIFY(!t.model.isZoomed());
    QCOMPARE(t.model.low(), -1250.0);

    // A raga's swaras are targets in every saptak: the zoom closes in on
    // the one nearest what was sung, in the saptak sung (mandra Dha here).
    t.model.setTargets(targetsNamed(QStringLiteral("Bhupali")));
    sing(t.trace, 2.0, 1.0, -320.0, -320.0);
    t.model.traceChanged();
    wheel(notches);
    const double mandraDha = 1200.0 * std::log2(5.0 / 3.0) - 1200.0;
    QCOMPARE(t.model.low(), mandraDha - TraceModel::kClosest);
    QCOMPARE(t.model.targets().size(), 1);
    QCOMPARE(t.model.targets().constFirst().cents, mandraDha);
}

void TestTrace::sessionIsScrolledBackAndFollowedAgain()
{
    Trace t;
    sing(t.trace, 0.0, 60.0, 0.0, 700.0);
    QVERIFY(t.model.isFollowing());
    QCOMPARE(t.model.end(), t.trace.latest());
    t.model.scroll(-5.0);
    QVERIFY(!t.model.isFollowing());
    QCOMPARE(t.model.end(), t.trace.latest() - 5.0);
    // The view stays where it was while the singing goes on.
    const double end = t.model.end();
    sing(t.trace, 60.0, 5.0, 700.0, 700.0);
    t.model.traceChanged();
    QCOMPARE(t.model.end(), end);
    // No further back than the session's first ten seconds.
    t.model.toStart();
    QCOMPARE(t.model.end(), t.trace.earliest() + TraceModel::kSeconds);
    t.model.scroll(-100.0);
    QCOMPARE(t.model.end(), t.trace.earliest() + TraceModel::kSeconds);
    // Dragged by the mouse: the session moves with the pointer.
    t.view.resize(600, 400);
    t.view.grab();
    QTest::mousePress(&t.view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    QTest::mouseMove(&t.view, QPoint(100, 200));
    QTest::mouseRelease(&t.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    QVERIFY(t.model.end() > t.trace.earliest() + TraceModel::kSeconds + 1.0);
    // On to the latest, and it follows again.
    t.model.scroll(1000.0);
    QVERIFY(t.model.isFollowing());
    t.model.scroll(-3.0);
    t.model.follow();
    QVERIFY(t.model.isFollowing());
    // A session shorter than the view has nothing to go back to.
    Trace shortOne;
    sing(shortOne.trace, 0.0, 4.0, 0.0, 100.0);
    shortOne.model.scroll(-2.0);
    QVERIFY(shortOne.model.isFollowing());
}

void TestTrace::ringKeepsTheLatestAndNeverGrows()
{
    PitchTrace trace;
    const std::size_t more = 1000;
    for (std::size_t i = 0; i < PitchTrace::kCapacity + more; ++i)
        trace.add(static_cast<double>(i) / 100.0, 200.0 + static_cast<double>(i % 7));
    QCOMPARE(trace.size(), PitchTrace::kCapacity);
    // Thirty minutes and more, at a hundred readings a second.
    QVERIFY(trace.latest() - trace.earliest() >= 30 * 60);
    QCOMPARE(trace.earliest(), static_cast<double>(more) / 100.0);
    QVERIFY(std::fabs(trace.latest() - (PitchTrace::kCapacity + more - 1) / 100.0) < 0.001);
    const std::size_t at = trace.firstFrom(1800.0);
    QVERIFY(trace.time(at) >= 1800.0 - 0.001 && trace.time(at - 1) < 1800.0);
    QCOMPARE(trace.frequency(0), 200.0 + static_cast<double>(more % 7));
    trace.clear();
    QVERIFY(trace.empty());
    QCOMPARE(trace.firstFrom(0.0), std::size_t(0));
}

QTEST_MAIN(TestTrace)
#include "trace_test.moc"
