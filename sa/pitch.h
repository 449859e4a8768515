// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Sa, the pitch that every interval is played from, as the musician sets it:
// a note and an octave at a reference pitch for A4, or a frequency typed in.
// Standard C++ only.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sa {

// Middle C, until the musician sets another.
inline constexpr double kDefault = 261.63;
inline constexpr double kLowest = 20.0;
inline constexpr double kHighest = 2000.0;

// The reference pitch for A4 that notes are tuned to: 440 Hz, or what an
// orchestra or a period instrument uses (442, 415).
inline constexpr double kDefaultReference = 440.0;
inline constexpr double kLowestReference = 400.0;
inline constexpr double kHighestReference = 480.0;

// The twelve notes of an octave from C, in scientific pitch notation: the
// black keys spelt with sharps, and with flats.
inline constexpr std::array<std::string_view, 12> kNotes = {
    "C", "C\u266f", "D", "D\u266f", "E", "F", "F\u266f", "G", "G\u266f", "A", "A\u266f", "B"};
inline constexpr std::array<std::string_view, 12> kFlatNotes = {
    "C", "D\u266d", "D", "E\u266d", "E", "F", "G\u266d", "G", "A\u266d", "A", "B\u266d", "B"};
// The same twelve keys as harmonium players name them, who say which key
// their scale starts from: the white keys from C are safed ("white") 1 to 7,
// the black keys from C\u266f kali ("black") 1 to 5.
inline constexpr std::array<std::string_view, 12> kHarmoniumKeys = {
    "safed 1", "kali 1",  "safed 2", "kali 2",  "safed 3", "safed 4",
    "kali 3",  "safed 5", "kali 4",  "safed 6", "kali 5",  "safed 7"};

// The equal-tempered frequency of a note (0 for C to 11 for B) in an octave
// (4 holds middle C), with A4 at `reference` Hz.
double noteFrequency(int note, int octave, double reference);

// The equal-tempered note nearest a pitch, and how far the pitch lies from it.
struct NearestNote {
    int note;     // 0 for C to 11 for B
    int octave;   // scientific pitch notation: C4 is middle C, C0 about 16.35 Hz
    double cents; // from -50 up to, not including, +50; + where the pitch is sharp of the note

    // "C\u266f3": the note with a sharp where it is a black key, and its octave.
    std::string name() const;
    // "G\u266f3 +1.96 cents" with two decimals, "C\u266f3 +18 cents" with none.
    std::string nameWithOffset(int decimals) const;
};

// The note nearest `frequency` with A4 at `reference` Hz, in any octave. A
// pitch exactly halfway between two notes belongs to the upper one, 50 cents
// flat of it. None unless both are finite and above 0.
std::optional<NearestNote> nearestNote(double frequency, double reference);

// A note (0 for C to 11 for B) as a musician reads it: "C\u266f/D\u266d" for
// a black key, "C" for a white one.
std::string noteNames(int note);

// A note's key as harmonium players name their scale by it: "kali 1" for
// C\u266f, "safed 2" for D.
std::string harmoniumKey(int note);

// A note as the chooser lists it, by both names: "C\u266f/D\u266d (kali 1)".
std::string noteAndKey(int note);

// Whether a frequency may be Sa, and a reference pitch a reference.
bool isSa(double frequency);
bool isReference(double reference);

// Sa as a pitch is measured from it: the equal-tempered note's own
// frequency where Sa is that note to the hundredth of a hertz (where
// describe names it), else `frequency` itself. Sa chosen as C\u266f3 is kept as
// 138.59 Hz; a fifth above it is G\u266f3 +1.96 cents, as from C\u266f3 itself.
double pitchOf(double frequency, double reference);

// Sa in words: the note it is, where it is one at `reference` to the
// hundredth of a hertz, with its harmonium key, and its frequency:
// "C\u266f3 (kali 1, 138.59 Hz)", "middle C (safed 1, 261.63 Hz)", or
// "432.10 Hz".
std::string describe(double frequency, double reference);

} // namespace sa
