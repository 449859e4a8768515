// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The words about a pitch or an interval, as a Hindustani musician reads
// them: the swara sung and its offset as swaras are measured, the shruti
// named truly, the target that guides, and no number no one can read. No
// widgets on this test's link line.
#include "calc/description.h"
#include "raga/names.h"
#include "raga/ragas.h"
#include "raga/scale.h"
#include "words/answerwords.h"
#include "words/clockwords.h"
#include "words/entrytext.h"
#include "words/heardwords.h"
#include "words/shrutiwords.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The expected strings use U+2212, the typographic minus sign, rather than the ASCII hyphen, so
// every negative expectation is built by prepending this constant.
const QString kMinus = QStringLiteral("\u2212");
// A NaN stands for no pitch: rows that use it check that each function gives an empty or default
// text rather than text built from it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A just fifth, about 701.955 cents. Rows add to it so that the expected offsets come out exact,
// such as +0.0 from 3/2; the next line is the just major third, about 386.314 cents.
const double kFifth = 1200.0 * std::log2(1.5);
const double kThird = 1200.0 * std::log2(1.25);

// A set's swaras as "Practise this" hands them over: at their usual shrutis.
QList<PracticeTarget> setNamed(const char *name)
{
    // The name must match a known choice, since findChoice's result is dereferenced directly;
    // raga, thaat and "shrutis" names are all passed here.
    const raga::Scale scale = raga::scaleOf(*raga::findChoice(name));
    return practiceTargets(raga::swaraSet(scale, scale.usual));
}

} // namespace

// Registers SwaraMeasure as a Qt meta-type so that it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(SwaraMeasure)

class TestWords : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills a table, and QTest runs the matching slot once per row.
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
    void everyRagaSaysItsVarjitSwaras();
    void targetLinesOfTheTrace();
    void figuresOfOnePitch();
    void swaraLinesOfTheTrace();
    void noNumberNoOneCanRead_data();
    void noNumberNoOneCanRead();
    void clockOfASession_data();
    void clockOfASession();
};

void TestWords::signedTenths_data()
{
    QTest::addColumn<double>("cents");
    QTest::addColumn<QString>("text");
    // Rounded to tenths with an explicit sign. The sign belongs to the rounded value, so -0.04
    // shows as +0.0 and not as a minus zero, while -0.05001 lies past the half and gives −0.1.
    QTest::newRow("above") << 698.34 << "+698.3";
    QTest::newRow("below, a true minus") << -3.74 << kMinus + "3.7";
    QTest::newRow("rounds to zero from below: no minus") << -0.04 << "+0.0";
    QTest::newRow("zero") << 0.0 << "+0.0";
    QTest::newRow("rounds away from zero") << -0.05001 << kMinus + "0.1";
    // Non-finite values, and magnitudes past a billion such as 1e12, give an empty string rather
    // than digits.
    QTest::newRow("not a number") << kNaN << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("beyond a billion") << 1e12 << "";
}

void TestWords::signedTenths()
{
    QFETCH(double, cents);
    QFETCH(QString, text);
    // The leading :: picks the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::signedTenths(cents), text);
}

void TestWords::swaraAndItsOffset_data()
{
    QTest::addColumn<double>("cents");
    QTest::addColumn<SwaraMeasure>("measure");
    QTest::addColumn<QString>("words");
    // Just measures the offset from the nearest swara's just ratio, and equal measures it from its
    // 100-cent step. For 541.8 cents that gives 541.8 − 498.045 = +43.8 from 4/3, and 541.8 − 500
    // = +41.8.
    const SwaraMeasure just = SwaraMeasure::Just;
    const SwaraMeasure equal = SwaraMeasure::EqualTemperament;
    // A meend through 541.8 cents: 44 cents above shuddha Ma, and no
    // shruti's "higher Ma".
    QTest::newRow("meend, just") << 541.8 << just << "Ma +43.8 from 4/3";
    QTest::newRow("meend, equal") << 541.8 << equal << "Ma +41.8 from equal temperament";
    // 657.6 − 701.955 = −44.355, shown as −44.4; against equal temperament it is 657.6 − 700 =
    // −42.4.
    QTest::newRow("flat Pa, just") << 657.6 << just << "Pa " + kMinus + "44.4 from 3/2";
    QTest::newRow("flat Pa, equal")
        << 657.6 << equal << "Pa " + kMinus + "42.4 from equal temperament";
    // A harmonium player's Ga, measured as the harmonium is tuned.
    QTest::newRow("just Ga, equal")
        << 386.3 << equal << "Ga " + kMinus + "13.7 from equal temperament";
    // Komal Re as 16/15 lies at 111.73 cents, so 129.6 − 111.73 gives +17.9; 600 − 590.22 (45/32)
    // gives +9.8 on the next row.
    QTest::newRow("andolan on komal Re") << 129.6 << just << "Komal Re +17.9 from 16/15";
    QTest::newRow("tivra Ma") << 600.0 << just << "Tivra Ma +9.8 from 45/32";
    // The swara is the nearest one even across Sa: 1199.5 is named tar Sa at −0.5, and −0.3 stays
    // madhya Sa rather than a mandra swara.
    QTest::newRow("just below tar Sa") << 1199.5 << just << "Tar Sa " + kMinus + "0.5 from 1/1";
    QTest::newRow("just below Sa")
        << -0.3 << equal << "Sa " + kMinus + "0.3 from equal temperament";
    // Komal Ni (9/5, 1017.6 cents) lies at −182.4 in mandra, and −204 − (−182.4) = −21.6.
    QTest::newRow("mandra komal Ni")
        << -204.0 << just << "Mandra Komal Ni " + kMinus + "21.6 from 9/5";
    QTest::newRow("ati-tar") << 2400.0 + kFifth << just << "Ati-tar Pa +0.0 from 3/2";
    // Two octaves up is named ati-tar; from three octaves up the saptak loses its prefix and is
    // counted instead: 4300 − 3600 = 700, which is −2.0 from Pa.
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
    // 386.3 rounds to +0.0 from 5/4. A shruti that is a comma away from a swara is named by its
    // own ratio first, then by the swara and the comma.
    QTest::newRow("Ga's own shruti") << 386.3 << "+0.0 from shruti 8 of 22: Ga, 5/4";
    QTest::newRow("a comma above Ma")
        << 519.6 << "+0.0 from shruti 11 of 22: 27/20, Ma raised by a comma, 81/80";
    QTest::newRow("a comma below komal Re")
        << 90.0 << kMinus + "0.2 from shruti 2 of 22: 256/243, Komal Re lowered by a comma, 81/80";
    // A pitch 11.9 cents off is still named after its shruti. At 44 cents off (657.6) the words
    // instead name the shrutis on either side.
    QTest::newRow("within 12 cents") << kFifth + 11.9 << "+11.9 from shruti 14 of 22: Pa, 3/2";
    // 44 cents from Pa is no shruti.
    QTest::newRow("none near") << 657.6 << "between shruti 13 (729/512) and 14 (3/2)";
    QTest::newRow("meend") << 541.8 << "between shruti 11 (27/20) and 12 (45/32)";
    // Above shruti 22 (1109.8 cents) the numbering wraps to shruti 1, given as 2/1 for the Sa an
    // octave up.
    QTest::newRow("between Ni and tar Sa") << 1150.0 << "between shruti 22 (243/128) and 1 (2/1)";
    QTest::newRow("tar Sa from below") << 1195.0 << kMinus + "5.0 from shruti 1 of 22: Sa, 1/1";
    // A mandra pitch folds to its shruti in the octave, with no saptak named.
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
    // Shruti numbers are 1-based. Shuddha Ma at shruti 10 is called just "Ma", and its comma
    // neighbour 11 is called by its ratio.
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
    // number − 1 turns the 1-based shruti number into an index in kShrutis.
    QCOMPARE(shrutiName(calc::kShrutis.at(static_cast<std::size_t>(number - 1))), name);
    // The answer's words name it the same way.
    const calc::Shruti &shruti = calc::kShrutis.at(static_cast<std::size_t>(number - 1));
    // The shruti's ratio, for example "27/20", is entered as the calculator would read it, and its
    // interval words must use the same name after "cents from ".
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
    // A single target stands for an interval answer; its cents are the comparison point and its
    // name is the text shown.
    const QList<PracticeTarget> fifth = {{kFifth, QStringLiteral("3/2")}};
    const QList<PracticeTarget> third = {{kThird, QStringLiteral("5/4")}};
    const QList<PracticeTarget> komalRe = {
        {1200.0 * std::log2(16.0 / 15.0), QStringLiteral("16/15")}};
    // 704 − 701.955 = +2.0. The pitch −496 is 1200 cents lower, so it measures +2.0 as well, with
    // "an octave below" added.
    QTest::newRow("sharp") << 704.0 << fifth << "+2.0 cents from 3/2";
    QTest::newRow("flat") << 698.3 << fifth << kMinus + "3.7 cents from 3/2";
    QTest::newRow("an octave down") << -496.0 << fifth << "+2.0 cents from 3/2, an octave below";
    QTest::newRow("two octaves up")
        << kFifth + 2400.0 - 1.0 << fifth << kMinus + "1.0 cents from 3/2, 2 octaves above";
    // Up to a semitone off the offset is given. At 101 cents over, 487.3 cents is nearest Ma, and
    // the words switch to naming the swara sung and the swara aimed at.
    QTest::newRow("within a semitone") << kThird + 99.0 << third << "+99.0 cents from 5/4";
    QTest::newRow("just beyond a semitone")
        << kThird + 101.0 << third << "singing Ma, aiming at Ga";
    QTest::newRow("far") << 386.0 << komalRe << "singing Ga, aiming at Komal Re";
    // −500 is nearest mandra Pa (−498); the target's swara is named without a saptak.
    QTest::newRow("far, another saptak") << -500.0 << third << "singing Mandra Pa, aiming at Ga";
    // The nearest of several targets is used: 690 is 12 cents from 3/2 but 192 from 4/3.
    QTest::newRow("the nearest of several")
        << 690.0 << QList<PracticeTarget>{{498.045, QStringLiteral("4/3")}, fifth.front()}
        << kMinus + "12.0 cents from 3/2";
    // No targets, or no pitch, give an empty string.
    QTest::newRow("no target") << 704.0 << QList<PracticeTarget>{} << "";
    QTest::newRow("no pitch") << kNaN << fifth << "";

    // A raga's swaras: the nearest named, at the raga's own shruti, in the
    // saptak sung; a note whose swara the raga leaves out, said so.
    const QList<PracticeTarget> bhupali = setNamed("Bhupali");
    const QList<PracticeTarget> bhairav = setNamed("Bhairav");
    // 884.56 − 884.36 (5/3) = +0.2. Bhairav's komal Re sits on 256/243 (90.2 cents), so 86 gives
    // −4.2.
    QTest::newRow("Bhupali's Dha") << 884.56 << bhupali << "Dha +0.2 cents from 5/3";
    QTest::newRow("Bhairav's low komal Re")
        << 86.0 << bhairav << "Komal Re " + kMinus + "4.2 cents from 256/243";
    QTest::newRow("mandra Dha") << 884.36 - 1200.0 + 0.3 << bhupali
                                << "Mandra Dha +0.3 cents from 5/3";
    QTest::newRow("tar Sa from below")
        << 1195.0 << bhupali << "Tar Sa " + kMinus + "5.0 cents from 1/1";
    QTest::newRow("octaves counted")
        << 3600.0 + kFifth << bhupali << "Pa +0.0 cents from 3/2, 3 octaves up";
    // A varjit swara is said by its letter alone. Shuddha and tivra Ma both give "Ma", and the
    // mandra saptak is not mentioned.
    QTest::newRow("Ma in Bhupali") << 498.04 << bhupali << "Ma is varjit in Bhupali";
    QTest::newRow("tivra Ma in Bhupali") << 590.2 << bhupali << "Ma is varjit in Bhupali";
    QTest::newRow("mandra komal Ni in Bhupali") << -182.4 << bhupali << "Ni is varjit in Bhupali";
    // Nearer Ga than Ma, as the twelve are measured: Ga, sharp.
    QTest::newRow("sharp Ga, not yet Ma") << 430.0 << bhupali << "Ga +43.7 cents from 5/4";
    // Komal Re is no swara of Bhupali, but its letter is: measured from Re.
    QTest::newRow("komal Re in Bhupali")
        << 111.73 << bhupali << "Re " + kMinus + "92.2 cents from 9/8";
    // Kalyan thaat keeps the letter Ma only as tivra Ma, so shuddha Ma's pitch measures 498.04 −
    // 590.22 = −92.2 from 45/32.
    QTest::newRow("a thaat leaves out no letter")
        << 498.04 << setNamed("Kalyan thaat") << "Tivra Ma " + kMinus + "92.2 cents from 45/32";
    QTest::newRow("the 22 shrutis") << 519.6 << setNamed("shrutis") << "Ma +0.0 cents from 27/20";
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
    // One target shows its name and its cents to two decimals; an empty list shows the instruction
    // instead.
    QTest::newRow("the answer") << QList<PracticeTarget>{{kThird, QStringLiteral("5/4")}}
                                << "Target: 5/4, 386.31 cents";
    QTest::newRow("below Sa") << QList<PracticeTarget>{{-kFifth, QStringLiteral("2/3")}}
                              << "Target: 2/3, " + kMinus + "701.96 cents";
    QTest::newRow("no answer on display")
        << QList<PracticeTarget>{}
        << "No target: type an interval in the main window and press Enter";
    // A set shows its name and how many swaras it has; the shrutis set shows no count.
    QTest::newRow("a raga") << setNamed("Bhupali") << "Target: Bhupali, 5 swaras";
    QTest::newRow("a thaat") << setNamed("Bhairav thaat") << "Target: Bhairav thaat, 7 swaras";
    QTest::newRow("the 22 shrutis") << setNamed("shrutis") << "Target: All 22 shrutis";
}

void TestWords::targetLine()
{
    QFETCH(QList<PracticeTarget>, targets);
    QFETCH(QString, words);
    QCOMPARE(targetWords(targets), words);
}

// What the tables call varjit and what the Practice window says is varjit
// agree, raga by raga and swara by swara, in every saptak.
void TestWords::everyRagaSaysItsVarjitSwaras()
{
    for (const raga::Choice &choice : raga::allChoices()) {
        const raga::Scale scale = raga::scaleOf(choice);
        const QList<PracticeTarget> targets = practiceTargets(raga::swaraSet(scale, scale.usual));
        // Each choice gives one target per scale step, and the shrutis choice gives 10 more than
        // its steps.
        QCOMPARE(targets.size(), qsizetype(scale.steps.size()) +
                                     (choice.kind == raga::Choice::Kind::Shrutis ? 10 : 0));
        // This checks both ways: the varjit sentence must appear exactly when the swara's letter
        // is in scale.varjit, in mandra, madhya and tar.
        for (const calc::Swara &swara : calc::kSwaras) {
            const bool varjit = std::find(scale.varjit.begin(), scale.varjit.end(), swara.letter) !=
                                scale.varjit.end();
            for (const double octave : {-1200.0, 0.0, 1200.0}) {
                const QString words =
                    fromTargetWords(swara.cents() + octave, targets, SwaraMeasure::Just);
                const QString said =
                    QStringLiteral("%1 is varjit in %2")
                        .arg(QString::fromUtf8(swara.letter.data(), qsizetype(swara.letter.size())),
                             QString::fromStdString(scale.name));
                QVERIFY2((words == said) == varjit,
                         qPrintable(QStringLiteral("%1, %2 at %3: %4")
                                        .arg(QString::fromStdString(scale.name),
                                             QString::fromUtf8(swara.name.data(),
                                                               qsizetype(swara.name.size())))
                                        .arg(octave)
                                        .arg(words)));
            }
        }
    }
}

void TestWords::targetLinesOfTheTrace()
{
    // Each line is written as "name cents", rounded to whole cents, so that the order and the
    // contents can be compared as strings.
    const auto lines = [](const QList<PracticeTarget> &targets, double low, double high) {
        QStringList out;
        for (const PracticeTarget &line : targetLines(targets, low, high))
            out.append(QStringLiteral("%1 %2").arg(line.name).arg(line.cents, 0, 'f', 0));
        return out;
    };
    const QList<PracticeTarget> bhupali = setNamed("Bhupali");
    // A set's swaras in every saptak shown, Sa' and Sa'' too.
    QCOMPARE(lines(bhupali, -50.0, 1250.0),
             QStringList({"1/1 0", "1/1 1200", "9/8 204", "5/4 386", "3/2 702", "5/3 884"}));
    // 5/4 appears only at −814, because its madhya place (386) lies above 250.
    QCOMPARE(lines(bhupali, -1250.0, 250.0),
             QStringList({"1/1 -1200", "1/1 0", "9/8 -996", "9/8 204", "5/4 -814", "3/2 -498",
                          "5/3 -316"}));
    QCOMPARE(lines(bhupali, 860.0, 910.0), QStringList({"5/3 884"}));
    // Bhairav's komal Re and komal Dha on their lower shrutis first.
    QCOMPARE(lines(setNamed("Bhairav"), -50.0, 1250.0),
             QStringList({"256/243 90", "128/81 792", "1/1 0", "1/1 1200", "5/4 386", "4/3 498",
                          "3/2 702", "15/8 1088"}));
    // An infinite top, or an empty span, gives no lines at all.
    QVERIFY(lines(bhupali, 0.0, std::numeric_limits<double>::infinity()).isEmpty());
    QVERIFY(lines(bhupali, -1e300, -1e300).isEmpty());
    // An interval once, where it lies, in view or not.
    const QList<PracticeTarget> third = {{kThird, QStringLiteral("5/4")}};
    QCOMPARE(lines(third, -50.0, 1250.0), QStringList({"5/4 386"}));
    QCOMPARE(lines(third, 2350.0, 2450.0), QStringList({"5/4 386"}));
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
    // The mark is appended as text so that komal and tivra can be seen in the compared strings.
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
    // Thirteen lines, tar Sa included at 1200; a prime marks tar, a comma marks mandra and a
    // double prime marks ati-tar.
    QCOMPARE(labels(0.0, 1200.0, SwaraMeasure::Just),
             QStringList({"Sa", "Re(komal)", "Re", "Ga(komal)", "Ga", "Ma", "Ma(tivra)", "Pa",
                          "Dha(komal)", "Dha", "Ni(komal)", "Ni", "Sa'"}));
    // Mandra tivra Ma lies at 590.22 − 1200 = −609.78, below −600, so the list starts at mandra
    // Pa.
    QCOMPARE(
        labels(-600.0, 300.0, SwaraMeasure::Just),
        QStringList({"Pa,", "Dha,(komal)", "Dha,", "Ni,(komal)", "Ni,", "Sa", "Re(komal)", "Re"}));
    // Komal Re'' at exactly 2500 is included, so the top of the span is inclusive.
    QCOMPARE(labels(2390.0, 2500.0, SwaraMeasure::EqualTemperament),
             QStringList({"Sa''", "Re''(komal)"}));
    const std::vector<SwaraLine> just = swaraLines(0.0, 1200.0, SwaraMeasure::Just);
    // Index 7 is Pa. It lies at exactly kFifth when measured just and at 700 when measured in
    // equal temperament.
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
    // A description of the entry "3" is passed by address as the third member, so each entry's
    // words are made with a prior description present.
    const calc::Description last = calc::describeEntry("3");
    const AnswerWords words =
        AnswerWords::of(calc::describeEntry(calcText(entry)), {261.63, 440.0, &last});
    // The pattern matches any 20 consecutive digits, so a 19-digit number would pass.
    const QRegularExpression twentyDigits(QStringLiteral("[0-9]{20}"));
    QVERIFY2(!words.details().contains(twentyDigits), qPrintable(words.details()));
    QVERIFY2(!words.text().contains(twentyDigits), qPrintable(words.text()));
    // The words must still say something once the long number is left out.
    QVERIFY(!words.text().isEmpty());
}

// Expands to a main that runs TestWords under a QCoreApplication with no GUI; the slots defined
// below it are declared in the class, so its place in the file does not matter.
QTEST_GUILESS_MAIN(TestWords)
void TestWords::clockOfASession_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // Fractions of a second are dropped (42.9 gives 0:42), and hours appear only past an hour:
    // 3723.5 gives 1:02:03.
    QTest::newRow("the start") << 0.0 << "0:00";
    QTest::newRow("whole seconds gone by") << 42.9 << "0:42";
    QTest::newRow("minutes") << 725.0 << "12:05";
    QTest::newRow("an hour and more") << 3723.5 << "1:02:03";
    // Negative, NaN and infinite times all show 0:00, and a huge value is capped at a fixed
    // largest clock rather than overflowing.
    QTest::newRow("before the start") << -5.0 << "0:00";
    QTest::newRow("not a number") << kNaN << "0:00";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0:00";
    QTest::newRow("beyond any session") << 1e300 << "876000:00:00";
}

// The time played and a session's length, as the window and the sessions'
// list show them.
void TestWords::clockOfASession()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(clockWords(seconds), text);
}

#include "words_test.moc"
