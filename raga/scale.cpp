// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "raga/scale.h"

#include "calc/swaras.h"
#include "raga/ragas.h"
#include "raga/thaats.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace raga {

namespace {

// The step is the index into kSwaras, read through at(); the helpers below get a swara's name and
// ratio from here.
const calc::Swara &swaraAt(int step) { return calc::kSwaras.at(static_cast<std::size_t>(step)); }

// Keeps only each note's step and drops its octave; text that readPhrase rejects gives an empty
// list, not an error.
std::vector<int> stepsOf(std::string_view swaras)
{
    std::vector<int> steps;
    for (const Note &note : readPhrase(swaras).value_or(std::vector<Note>{}))
        steps.push_back(note.step);
    return steps;
}

// Splits on single spaces and skips the empty words that runs of spaces leave: "Ma  Ni" gives "Ma"
// and "Ni". Where no space is left, find() gives npos, which is clamped to the size, and at then
// passes the end.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Lower-cases each byte and turns each space into a hyphen, keeping every other character:
// "Bhairav" gives "bhairav".
std::string idOf(std::string_view name)
{
    std::string id;
    for (const char c : name)
        id += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return id;
}

// The shruti of a tuning for a step, where it is one of that step's own;
// else the one that names the swara.
const calc::Shruti &tunedShruti(int step, const Tuning &tuning)
{
    // The tuning's shruti is taken only when its swara is the step's own, so an entry pointing at
    // another swara's shruti falls back to the naming shruti. Shruti numbers start at 1, hence the
    // - 1.
    const int number = tuning.at(static_cast<std::size_t>(step));
    for (const calc::Shruti &shruti : calc::kShrutis) {
        if (shruti.number == number && shruti.swara == swaraAt(step).name)
            return shruti;
    }
    return calc::kShrutis.at(static_cast<std::size_t>(namingShruti(step) - 1));
}

TunedSwara tunedSwara(int step, const calc::Shruti &shruti)
{
    return {step,
            std::string(swaraAt(step).name),
            calc::markedLetter(swaraAt(step)),
            shruti.number,
            std::string(shruti.place),
            shruti.numerator,
            shruti.denominator,
            shruti.cents()};
}

// The step of the first swara bearing the shruti's swara name; 0, Sa, where none does.
int stepOfShruti(const calc::Shruti &shruti)
{
    for (const calc::Swara &swara : calc::kSwaras) {
        if (swara.name == shruti.swara)
            return swara.step;
    }
    return 0;
}

// Each note's shruti ratio times 2 to the power of its saptak, by ldexp: 15/8 at saptak -1 gives
// 0.9375, and 1/1 at saptak 1 gives 2.0.
std::vector<double> ratiosOf(const std::vector<Note> &phrase, const Tuning &tuning)
{
    std::vector<double> ratios;
    for (const Note &note : phrase) {
        const calc::Shruti &shruti = tunedShruti(note.step, tuning);
        ratios.push_back(
            std::ldexp(static_cast<double>(shruti.numerator) / shruti.denominator, note.saptak));
    }
    return ratios;
}

// Every shruti's ratio in the table's order, then 2.0 for Tar Sa, hence one more than the table's
// size reserved.
std::vector<double> allShrutiRatios()
{
    std::vector<double> ratios;
    ratios.reserve(calc::kShrutis.size() + 1);
    for (const calc::Shruti &shruti : calc::kShrutis)
        ratios.push_back(static_cast<double>(shruti.numerator) / shruti.denominator);
    ratios.push_back(2.0);
    return ratios;
}

} // namespace

// Indices are positions in kRagas and kThaats, so sorting reorders the choices, not the tables.
// Raga names compare as std::string does, byte by byte and case-sensitive.
std::vector<Choice> allChoices()
{
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < kRagas.size(); ++i)
        choices.push_back({Choice::Kind::Raga, i});
    std::sort(choices.begin(), choices.end(), [](const Choice &a, const Choice &b) {
        return kRagas.at(a.index).name < kRagas.at(b.index).name;
    });
    for (std::size_t i = 0; i < kThaats.size(); ++i)
        choices.push_back({Choice::Kind::Thaat, i});
    choices.push_back({Choice::Kind::Shrutis, 0});
    return choices;
}

std::vector<calc::Shruti> shrutisOf(int step)
{
    std::vector<calc::Shruti> shrutis;
    for (const calc::Shruti &shruti : calc::kShrutis) {
        if (shruti.swara == swaraAt(step).name)
            shrutis.push_back(shruti);
    }
    return shrutis;
}

// The first shruti whose numerator and denominator both equal the swara's, compared as written,
// not as reduced fractions; shruti 1 where none matches.
int namingShruti(int step)
{
    const calc::Swara &swara = swaraAt(step);
    for (const calc::Shruti &shruti : calc::kShrutis) {
        if (shruti.numerator == swara.numerator && shruti.denominator == swara.denominator)
            return shruti.number;
    }
    return 1;
}

Tuning namingTuning()
{
    Tuning tuning{};
    for (int step = 0; step < 12; ++step)
        tuning.at(static_cast<std::size_t>(step)) = namingShruti(step);
    return tuning;
}

// The step is checked before swaraAt reads with it. The text must match "numerator/denominator"
// exactly: " 256/243" or "512/486" never match.
std::optional<int> shrutiOfRatio(int step, std::string_view ratio)
{
    if (step < 0 || step > 11)
        return std::nullopt;
    for (const calc::Shruti &shruti : shrutisOf(step)) {
        if (ratio == std::to_string(shruti.numerator) + "/" + std::to_string(shruti.denominator))
            return shruti.number;
    }
    return std::nullopt;
}

std::optional<Tuning> readTuning(std::string_view text, Tuning base)
{
    if (text.empty())
        return base;
    // Every part between commas, the one after a last comma too.
    for (std::size_t at = 0; at <= text.size();) {
        // Past the last comma, find() gives npos, clamped to the size, so at becomes size + 1 and
        // the loop stops. A trailing comma leaves an empty last part, which the length check
        // rejects.
        const std::size_t end = std::min(text.find(',', at), text.size());
        std::string_view part = text.substr(at, end - at);
        at = end + 1;
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        // Each part is a letter, one space and a ratio: in "r 256/243", part[0] is 'r' and
        // part.substr(2) is "256/243".
        if (part.size() < 3 || part[1] != ' ')
            return std::nullopt;
        const std::optional<int> step = stepOfLetter(part[0]);
        // An unknown letter leaves step empty, so shruti is empty too and the whole text is
        // rejected.
        const std::optional<int> shruti =
            step ? shrutiOfRatio(*step, part.substr(2)) : std::nullopt;
        if (!shruti)
            return std::nullopt;
        // base is a copy, so a rejected part discards every change before it; a letter given twice
        // keeps its last ratio.
        base.at(static_cast<std::size_t>(*step)) = *shruti;
    }
    return base;
}

Scale scaleOf(Choice choice)
{
    Scale scale;
    scale.choice = choice;
    scale.usual = namingTuning();
    switch (choice.kind) {
    case Choice::Kind::Raga: {
        const Raga &raga = kRagas.at(choice.index);
        scale.name = raga.name;
        scale.id = idOf(raga.name);
        scale.thaat = raga.thaat;
        scale.steps = stepsOf(raga.swaras);
        scale.aaroh = readPhrase(raga.aaroh).value_or(std::vector<Note>{});
        scale.avaroh = readPhrase(raga.avaroh).value_or(std::vector<Note>{});
        scale.varjit = wordsOf(raga.varjit);
        scale.usual = readTuning(raga.shrutis, scale.usual).value_or(scale.usual);
        break;
    }
    case Choice::Kind::Thaat: {
        const Thaat &thaat = kThaats.at(choice.index);
        scale.name = std::string(thaat.name) + " thaat";
        scale.id = idOf(thaat.name) + "-thaat";
        scale.steps = stepsOf(thaat.swaras);
        for (const int step : scale.steps)
            scale.aaroh.push_back({step, 0});
        // Each thaat note sits at saptak 0; {0, 1}, Sa an octave up, closes the aaroh, and the
        // avaroh is it reversed.
        scale.aaroh.push_back({0, 1});
        scale.avaroh.assign(scale.aaroh.rbegin(), scale.aaroh.rend());
        break;
    }
    case Choice::Kind::Shrutis:
        scale.name = "All 22 shrutis";
        scale.id = "shrutis";
        // Only the steps are set: aarohRatios and avarohRatios build the shrutis' ratios
        // themselves, without aaroh or avaroh.
        for (int step = 0; step < 12; ++step)
            scale.steps.push_back(step);
        break;
    }
    return scale;
}

SwaraSet swaraSet(const Scale &scale, const Tuning &tuning)
{
    SwaraSet set;
    set.name = scale.name;
    set.varjit = scale.varjit;
    // For the 22 shrutis the tuning is ignored: each shruti becomes a swara of its own, mapped
    // back to its step.
    if (scale.choice.kind == Choice::Kind::Shrutis) {
        for (const calc::Shruti &shruti : calc::kShrutis)
            set.swaras.push_back(tunedSwara(stepOfShruti(shruti), shruti));
        return set;
    }
    for (const int step : scale.steps)
        set.swaras.push_back(tunedSwara(step, tunedShruti(step, tuning)));
    return set;
}

std::vector<double> aarohRatios(const Scale &scale, const Tuning &tuning)
{
    if (scale.choice.kind == Choice::Kind::Shrutis)
        return allShrutiRatios();
    return ratiosOf(scale.aaroh, tuning);
}

std::vector<double> avarohRatios(const Scale &scale, const Tuning &tuning)
{
    if (scale.choice.kind == Choice::Kind::Shrutis) {
        std::vector<double> ratios = allShrutiRatios();
        std::reverse(ratios.begin(), ratios.end());
        return ratios;
    }
    return ratiosOf(scale.avaroh, tuning);
}

std::string aboutScale(const Scale &scale)
{
    switch (scale.choice.kind) {
    case Choice::Kind::Raga: {
        std::string about = scale.name + ", of " + scale.thaat + " thaat: ";
        if (scale.varjit.empty())
            return about + "no swara varjit";
        // Commas between words and "and" before the last, with no comma before it: ["Re", "Ma",
        // "Ni"] gives "Re, Ma and Ni".
        for (std::size_t i = 0; i < scale.varjit.size(); ++i) {
            if (i > 0)
                about += i + 1 == scale.varjit.size() ? " and " : ", ";
            about += scale.varjit[i];
        }
        return about + " varjit";
    }
    case Choice::Kind::Thaat:
        return scale.name + ": seven swaras, one of each, as Bhatkhande gives it";
    case Choice::Kind::Shrutis:
        break;
    }
    return "The 22 shrutis: one for Sa and for Pa, two for every other swara";
}

std::string headingOf(const Scale &scale)
{
    // Only a raga's scale has a thaat set, so thaats and the shrutis get their bare name.
    return scale.thaat.empty() ? scale.name : scale.name + " (" + scale.thaat + " thaat)";
}

std::string markedPhrase(const std::vector<Note> &phrase)
{
    constexpr std::string_view kDotAbove = "\u0307";
    constexpr std::string_view kDotBelow = "\u0323";
    std::string marked;
    for (const Note &note : phrase) {
        if (!marked.empty())
            marked += ' ';
        const std::string letter = calc::markedLetter(swaraAt(note.step));
        // The octave's dot goes on the first letter, nearest to it.
        marked += letter.front();
        // Any positive saptak gets one dot above and any negative one a dot below, however far
        // from 0 it is.
        if (note.saptak != 0)
            marked += note.saptak > 0 ? kDotAbove : kDotBelow;
        marked += letter.substr(1);
    }
    return marked;
}

std::string spokenPhrase(const std::vector<Note> &phrase)
{
    std::string spoken;
    for (const Note &note : phrase) {
        if (!spoken.empty())
            spoken += ", ";
        if (note.saptak != 0)
            spoken += note.saptak > 0 ? "Tar " : "Mandra ";
        spoken += swaraAt(note.step).name;
    }
    return spoken;
}

} // namespace raga
