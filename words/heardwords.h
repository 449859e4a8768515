// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What the Practice window says about a pitch heard, in cents from Sa: its
// cents, the nearest of the twelve swaras with the offset from it as the
// musician measures swaras, the shruti, its frequency, and how far it lies
// from the target; and the swaras up the side of the trace.

#include "calc/swaras.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace raga {
struct SwaraSet;
}

// How a musician measures a swara: from its just ratio (calc/swaras.h), or
// from its step of equal temperament, 100 cents a semitone, as a harmonium
// is tuned.
enum class SwaraMeasure { Just, EqualTemperament };

// What the musician aims at: an interval in cents from Sa and what to call
// it ("5/4"), as the answer on display in the main window is; or a swara of
// a set sung against (a raga's, a thaat's, the 22 shrutis), at its shruti and
// named by its ratio ("16/15"), which knows its set and its swara, so that
// the words can name the swara and tell a note that the set leaves out.
struct PracticeTarget {
    double cents;
    QString name;
    QString set = {};             // "Bhupali"; empty for an interval alone
    std::optional<int> step = {}; // a set's swara's: semitones from Sa, 0 to 11
};

// The target of several that a pitch lies nearest, in whichever octave;
// none where there is none.
std::optional<PracticeTarget> nearestTarget(double centsFromSa,
                                            const QList<PracticeTarget> &targets);

// A set's swaras as targets, one each at the shruti chosen for it.
QList<PracticeTarget> practiceTargets(const raga::SwaraSet &set);

// The targets' lines on a trace from `low` to `high` cents from Sa: a set's
// swaras in every saptak there; an interval once, wherever it lies, so that
// the trace can point to one beyond its edge. A swara at a shruti other than
// the one it is named by comes first, as its label tells the most.
QList<PracticeTarget> targetLines(const QList<PracticeTarget> &targets, double low, double high);

// Cents to a tenth, signed, with a true minus sign: "+698.3", "\u22123.7",
// "+0.0"; empty for what is no number or beyond a billion cents.
QString signedTenths(double cents);

// The swara of the twelve nearest a pitch, as the musician measures swaras,
// in its saptak.
struct SwaraPlace {
    calc::Swara swara;
    int octave;    // 0 the madhya saptak (Sa up to Tar Sa), -1 mandra, 1 tar
    double offset; // cents, + where the pitch lies above the swara
};
// None for what is no number or beyond a billion cents.
std::optional<SwaraPlace> nearestSwara(double centsFromSa, SwaraMeasure measure);

// "Komal Ga", "Tar Sa", "Mandra Komal Ni", "Ati-tar Pa"; further out, the
// saptaks are counted: "Pa, 3 octaves up".
QString swaraName(const calc::Swara &swara, int octave);

// "Ma +43.8 from 4/3", "Ga \u221213.7 from equal temperament"; empty for
// what is no number.
QString swaraWords(double centsFromSa, SwaraMeasure measure);

// The shruti heard, when within 12 cents of one: "+0.0 from shruti 14 of
// 22: Pa, 3/2"; else "between shruti 13 (729/512) and 14 (3/2)".
QString heardShrutiWords(double centsFromSa);

// How far a pitch lies from the nearest target: within a semitone, the
// offset from it in the nearest octave ("+3.2 cents from 5/4",
// "\u22121.0 cents from 3/2, an octave below"), a set's swara named in the
// saptak sung ("Komal Re \u22124.2 cents from 16/15", "Mandra Dha +0.3 cents
// from 5/3"); farther, which swara is sung and which is aimed at ("singing
// Ga, aiming at Komal Re"). A note whose swara, as the musician measures
// swaras, a set leaves out is said so: "Ma is varjit in Bhupali". Empty
// without a target.
QString fromTargetWords(double centsFromSa, const QList<PracticeTarget> &targets,
                        SwaraMeasure measure);

// "Target: 5/4, 386.31 cents", "Target: Bhupali, 5 swaras"; without one, how
// to set one.
QString targetWords(const QList<PracticeTarget> &targets);

// "207.45 Hz"; empty for what is no frequency.
QString hertzWords(double frequency);

// Every figure on a pitch heard, as the window shows them; all empty for a
// pitch that is no number.
struct HeardWords {
    QString cents;      // "+702.0 cents"
    QString swara;      // "Pa +0.0 from 3/2"
    QString shruti;     // "+0.0 from shruti 14 of 22: Pa, 3/2"
    QString hertz;      // "207.89 Hz"
    QString fromTarget; // "+0.0 cents from 3/2"

    static HeardWords of(double frequency, double sa, SwaraMeasure measure,
                         const QList<PracticeTarget> &targets);
};

// A swara's line up the side of the trace, at its just ratio or its
// equal-tempered step as the musician measures swaras.
struct SwaraLine {
    double cents;
    calc::Swara swara;
    int octave;
    // As notation written on one line marks the saptak: the syllable, "'"
    // for each saptak above the madhya and "," for each below ("Sa'",
    // "Pa,"). Bhatkhande's komal line below and tivra stroke above are the
    // trace's to draw, as a font would not draw them well.
    QString label;
};
// The lines from `low` to `high` cents from Sa.
std::vector<SwaraLine> swaraLines(double low, double high, SwaraMeasure measure);
