// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The words about a pitch or an interval, as a Hindustani musician reads
// them: the swara sung and its offset as swaras are measured, the shruti
// named truly, the target that guides, and no number no one can read. No
// widgets on this test's link line.
#include "calc/description.h"
#include "words/answerwords.h"
#include "words/entrytext.h"
#include "words/heardwords.h"
#include "words/shrutiwords.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

const QString kMinus = QStringLiteral("\u2212");
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kFifth = 1200.0 * std::log2(1.5);
const double kThird = 1200.0 * std::log2(1.25);

} // namespace

Q_DECLARE_METATYPE(SwaraMeasure)

class TestWords : public QObject
{
    Q_OBJECT

private slots:
    void signedTenths_data();
    void signedTenths();
    void swaraAndItsOffset_data();
    void swaraAndItsOffset();
    void shrutiHeard_data();
    void shrutiHeard();
    void shrutiNamedTruly_data();
    void shrutiNamedTruly();
    void fromTargetGuides_data();
    void fromTargetGuides();
    void targetLine_data();
    void targetLine();
    void figuresOfOnePitch();
    void swaraLinesOfTheTrace();
    void noNumberNoOneCanRead_data();
    void noNumberNoOneCanRead();
};

void TestWords::signedTenths_data()
{
    QTest::addColumn<double>("cents");
    QTest::addColumn<QString>("text");
    QTest::newRow("above") << 698.34 << "+698.3";
    QTest::newRow("below, a true minus") << -3.74 << kMinus + "3.7";
    QTest::newRow("rounds to zero from below: no minus") << -0.04 << "+0.0";
    QTest::newRow("zero") << 0.0 << "+0.0";
    QTest::newRow("rounds away from zero") << -0.05001 << kMinus + "0.1";
    QTest::newRow("not a number") << kNaN << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("beyond a billion") << 1e12 << "";
}

void TestWords::signedTenths()
{
    QFETCH(double, cents);
    QFETCH(QString, text);
    QCOMPARE(::signedTenths(cents), text);
}

void TestWords::swaraAndItsOffset_data()
{
    QTest::addColumn<double>("cents");
    QTest::addColumn<SwaraMeasure>("measure");
    QTest::addColumn<QString>("words");
    const SwaraMeasure just = SwaraMeasure::Just;
    const SwaraMeasure equal = SwaraMeasure::EqualTemperament;
    // A meend through 541.8 cents: 44 cents above shuddha Ma, and no
    // shruti's "higher Ma".
    QTest::newRow("meend, just") << 541.8 << just << "Ma +43.8 from 4/3";
    QTest::newRow("meend, equal") << 541.8 << equal << "Ma +41.8 from equal temperament";
    QTest::newRow("flat Pa, just") << 657.6 << just << "Pa " + kMinus + "44.4 from 3/2";
    QTest::newRow("flat Pa, equal")
        << 657.6 << equal << "Pa " + kMinus + "42.4 from equal temperament";
    // A harmonium player's Ga, measured as the harmonium is tuned.
    QTest::newRow("just Ga, equal")
        << 386.3 << equal << "Ga " + kMinus + "13.7 from equal temperament";
    QTest::newRow("andolan on komal Re") << 129.6 << just << "Komal Re +17.9 from 16/15";
    QTest::newRow("tivra Ma") << 600.0 << just << "Tivra Ma +9.8 from 45/32";
    QTest::newRow("just below tar Sa") << 1199.5 << just << "Tar Sa " + kMinus + "0.5 from 1/1";
    QTest::newRow("just below Sa")
        << -0.3 << equal << "Sa " + kMinus + "0.3 from equal temperament";
    QTest::newRow("mandra komal Ni")
        << -204.0 << just << "Mandra Komal Ni " + kMinus + "21.6 from 9/5";
    QTest::newRow("ati-tar") << 2400.0 + kFifth << just << "Ati-tar Pa +0.0 from 3/2";
    QTest::newRow("octaves counted")
        << 3600.0 + 700.0 << just << "Pa " + kMinus + "2.0 from 3/2, 3 octaves up";
    QTest::newRow("not a number") << kNaN << just << "";
    QTest::newRow("beyond a billion cents") << -1e10 << equal << "";
}

void TestWords::swaraAndItsOffset()
{
    QFETCH(double, cents);
    QFETCH(SwaraMeasure, measure);
    QFETCH(QString, words);
    QCOMPARE(swaraWords(cents, measure), words);
}

void TestWords::shrutiHeard_data()
{
    QTest::addColumn<double>("cents");
    QTest::addColumn<QString>("words");
    QTest::newRow("Ga's own shruti") << 386.3 << "+0.0 from shruti 8 of 22: Ga, 5/4";
    QTest::newRow("a comma above Ma")
        << 519.6 << "+0.0 from shruti 11 of 22: 27/20, Ma raised by a comma, 81/80";
    QTest::newRow("a comma below komal Re")
        << 90.0 << kMinus + "0.2 from shruti 2 of 22: 256/243, Komal Re lowered by a comma, 81/80";
    QTest::newRow("within 12 cents") << kFifth + 11.9 << "+11.9 from shruti 14 of 22: Pa, 3/2";
    // 44 cents from Pa is no shruti.
    QTest::newRow("none near") << 657.6 << "between shruti 13 (729/512) and 14 (3/2)";
    QTest::newRow("meend") << 541.8 << "between shruti 11 (27/20) and 12 (45/32)";
    QTest::newRow("between Ni and tar Sa") << 1150.0 << "between shruti 22 (243/128) and 1 (2/1)";
    QTest::newRow("tar Sa from below") << 1195.0 << kMinus + "5.0 from shruti 1 of 22: Sa, 1/1";
    QTest::newRow("mandra Pa") << kFifth - 1200.0 << "+0.0 from shruti 14 of 22: Pa, 3/2";
    QTest::newRow("not a number") << kNaN << "";
}

void TestWords::shrutiHeard()
{
    QFETCH(double, cents);
    QFETCH(QString, words);
    QCOMPARE(heardShrutiWords(cents), words);
}

void TestWords::shrutiNamedTruly_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("Sa") << 1 << "shruti 1 of 22: Sa, 1/1";
    QTest::newRow("shuddha Ma is Ma") << 10 << "shruti 10 of 22: Ma, 4/3";
    QTest::newRow("the other Ma") << 11 << "shruti 11 of 22: 27/20, Ma raised by a comma, 81/80";
    QTest::newRow("Pythagorean Ga") << 9 << "shruti 9 of 22: 81/64, Ga raised by a comma, 81/80";
    QTest::newRow("Tivra Ma's other")
        << 13 << "shruti 13 of 22: 729/512, Tivra Ma raised by a comma, 81/80";
    QTest::newRow("Komal Ni's other")
        << 19 << "shruti 19 of 22: 16/9, Komal Ni lowered by a comma, 81/80";
    QTest::newRow("Komal Ni") << 20 << "shruti 20 of 22: Komal Ni, 9/5";
    QTest::newRow("Ni's other") << 22 << "shruti 22 of 22: 243/128, Ni raised by a comma, 81/80";
}

void TestWords::shrutiNamedTruly()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(shrutiName(calc::kShrutis.at(static_cast<std::size_t>(number - 1))), name);
    // The answer's words name it the same way.
    const calc::Shruti &shruti = calc::kShrutis.at(static_cast<std::size_t>(number - 1));
    const AnswerWords words =
        AnswerWords::of(calc::describeEntry(calcText(
                            QStringLiteral("%1/%2").arg(shruti.numerator).arg(shruti.denominator))),
                        {261.63, 440.0});
    QVERIFY2(words.interval.contains(QStringLiteral("cents from ") + name),
             qPrintable(words.interval));
}

void TestWords::fromTargetGuides_data()
{
    QTest::addColumn<double>("cents");
    QTest::addColumn<QList<PracticeTarget>>("targets");
    QTest::addColumn<QString>("words");
    const QList<PracticeTarget> fifth = {{kFifth, QStringLiteral("3/2")}};
    const QList<PracticeTarget> third = {{kThird, QStringLiteral("5/4")}};
    const QList<PracticeTarget> komalRe = {
        {1200.0 * std::log2(16.0 / 15.0), QStringLiteral("16/15")}};
    QTest::newRow("sharp") << 704.0 << fifth << "+2.0 cents from 3/2";
    QTest::newRow("flat") << 698.3 << fifth << kMinus + "3.7 cents from 3/2";
    QTest::newRow("an octave down") << -496.0 << fifth << "+2.0 cents from 3/2, an octave below";
    QTest::newRow("two octaves up")
        << kFifth + 2400.0 - 1.0 << fifth << kMinus + "1.0 cents from 3/2, 2 octaves above";
    QTest::newRow("within a semitone") << kThird + 99.0 << third << "+99.0 cents from 5/4";
    QTest::newRow("just beyond a semitone")
        << kThird + 101.0 << third << "singing Ma, aiming at Ga";
    QTest::newRow("far") << 386.0 << komalRe << "singing Ga, aiming at Komal Re";
    QTest::newRow("far, another saptak") << -500.0 << third << "singing Mandra Pa, aiming at Ga";
    QTest::newRow("the nearest of several")
        << 690.0 << QList<PracticeTarget>{{498.045, QStringLiteral("4/3")}, fifth.front()}
        << kMinus + "12.0 cents from 3/2";
    QTest::newRow("no target") << 704.0 << QList<PracticeTarget>{} << "";
    QTest::newRow("no pitch") << kNaN << fifth << "";
}

void TestWords::fromTargetGuides()
{
    QFETCH(double, cents);
    QFETCH(QList<PracticeTarget>, targets);
    QFETCH(QString, words);
    QCOMPARE(fromTargetWords(cents, targets, SwaraMeasure::Just), words);
}

void TestWords::targetLine_data()
{
    QTest::addColumn<QList<PracticeTarget>>("targets");
    QTest::addColumn<QString>("words");
    QTest::newRow("the answer") << QList<PracticeTarget>{{kThird, QStringLiteral("5/4")}}
                                << "Target: 5/4, 386.31 cents";
    QTest::newRow("below Sa") << QList<PracticeTarget>{{-kFifth, QStringLiteral("2/3")}}
                              << "Target: 2/3, " + kMinus + "701.96 cents";
    QTest::newRow("no answer on display")
        << QList<PracticeTarget>{}
        << "No target: type an interval in the main window and press Enter";
}

void TestWords::targetLine()
{
    QFETCH(QList<PracticeTarget>, targets);
    QFETCH(QString, words);
    QCOMPARE(targetWords(targets), words);
}

void TestWords::figuresOfOnePitch()
{
    const double sa = 138.5913;
    const HeardWords words =
        HeardWords::of(sa * 1.5, sa, SwaraMeasure::Just, {{kThird, QStringLiteral("5/4")}});
    QCOMPARE(words.cents, QStringLiteral("+702.0 cents"));
    QCOMPARE(words.swara, QStringLiteral("Pa +0.0 from 3/2"));
    QCOMPARE(words.shruti, QStringLiteral("+0.0 from shruti 14 of 22: Pa, 3/2"));
    QCOMPARE(words.hertz, QStringLiteral("207.89 Hz"));
    QCOMPARE(words.fromTarget, QStringLiteral("singing Pa, aiming at Ga"));
    // No pitch: no words at all.
    const HeardWords none = HeardWords::of(0.0, sa, SwaraMeasure::Just, {});
    QVERIFY(none.cents.isEmpty() && none.swara.isEmpty() && none.hertz.isEmpty());
}

void TestWords::swaraLinesOfTheTrace()
{
    const auto labels = [](double low, double high, SwaraMeasure measure) {
        QStringList out;
        for (const SwaraLine &line : swaraLines(low, high, measure)) {
            const bool komal = line.swara.mark == calc::Swara::Mark::Komal;
            out.append(line.label + (komal ? QStringLiteral("(komal)") : QString()) +
                       (line.swara.mark == calc::Swara::Mark::Tivra ? QStringLiteral("(tivra)")
                                                                    : QString()));
        }
        return out;
    };
    QCOMPARE(labels(0.0, 1200.0, SwaraMeasure::Just),
             QStringList({"Sa", "Re(komal)", "Re", "Ga(komal)", "Ga", "Ma", "Ma(tivra)", "Pa",
                          "Dha(komal)", "Dha", "Ni(komal)", "Ni", "Sa'"}));
    QCOMPARE(
        labels(-600.0, 300.0, SwaraMeasure::Just),
        QStringList({"Pa,", "Dha,(komal)", "Dha,", "Ni,(komal)", "Ni,", "Sa", "Re(komal)", "Re"}));
    QCOMPARE(labels(2390.0, 2500.0, SwaraMeasure::EqualTemperament),
             QStringList({"Sa''", "Re''(komal)"}));
    const std::vector<SwaraLine> just = swaraLines(0.0, 1200.0, SwaraMeasure::Just);
    QCOMPARE(just.at(7).cents, kFifth);
    QCOMPARE(swaraLines(0.0, 1200.0, SwaraMeasure::EqualTemperament).at(7).cents, 700.0);
    QVERIFY(swaraLines(0.0, std::numeric_limits<double>::infinity(), SwaraMeasure::Just).empty());
}

void TestWords::noNumberNoOneCanRead_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("1e38, near the top of a float") << "1e38";
    QTest::newRow("1e300, beyond a float") << "1e300";
    QTest::newRow("2^-60 as its integers") << "1/1152921504606846976";
    QTest::newRow("2^-60 as a decimal") << "8.673617379884035e-19";
    QTest::newRow("a ratio of 20 digits") << "10000000000000000000";
    QTest::newRow("its inverse, after a step") << "1/10000000000000000000";
}

// No run of 20 digits in the answer's words: the 64-bit exact ratio and the
// pitch beyond hearing are said otherwise.
void TestWords::noNumberNoOneCanRead()
{
    QFETCH(QString, entry);
    const calc::Description last = calc::describeEntry("3");
    const AnswerWords words =
        AnswerWords::of(calc::describeEntry(calcText(entry)), {261.63, 440.0, &last});
    const QRegularExpression twentyDigits(QStringLiteral("[0-9]{20}"));
    QVERIFY2(!words.details().contains(twentyDigits), qPrintable(words.details()));
    QVERIFY2(!words.text().contains(twentyDigits), qPrintable(words.text()));
    QVERIFY(!words.text().isEmpty());
}

QTEST_GUILESS_MAIN(TestWords)
#include "words_test.moc"
