// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "raga/names.h"

#include "raga/ragas.h"
#include "raga/thaats.h"

#include <algorithm>
#include <array>
#include <utility>

namespace raga {

namespace {

// Letters with diacritics as names of ragas are written in transliteration
// (IAST and its neighbours) and in European spellings, and what each reads
// as. Combining marks (U+0300 to U+036F) are dropped; anything else that is
// not an ASCII letter or digit separates words.
constexpr std::array<std::pair<char32_t, char>, 45> kLetters = {{
    {U'\u00e0', 'a'}, {U'\u00e1', 'a'}, {U'\u00e2', 'a'}, {U'\u00e3', 'a'}, {U'\u00e4', 'a'},
    {U'\u00e5', 'a'}, {U'\u00e7', 'c'}, {U'\u00e8', 'e'}, {U'\u00e9', 'e'}, {U'\u00ea', 'e'},
    {U'\u00eb', 'e'}, {U'\u00ec', 'i'}, {U'\u00ed', 'i'}, {U'\u00ee', 'i'}, {U'\u00ef', 'i'},
    {U'\u00f1', 'n'}, {U'\u00f2', 'o'}, {U'\u00f3', 'o'}, {U'\u00f4', 'o'}, {U'\u00f6', 'o'},
    {U'\u00f9', 'u'}, {U'\u00fa', 'u'}, {U'\u00fb', 'u'}, {U'\u00fc', 'u'}, {U'\u0101', 'a'},
    {U'\u0113', 'e'}, {U'\u012b', 'i'}, {U'\u014d', 'o'}, {U'\u015b', 's'}, {U'\u0161', 's'},
    {U'\u016b', 'u'}, {U'\u1e0d', 'd'}, {U'\u1e25', 'h'}, {U'\u1e37', 'l'}, {U'\u1e41', 'm'},
    {U'\u1e43', 'm'}, {U'\u1e45', 'n'}, {U'\u1e47', 'n'}, {U'\u1e5b', 'r'}, {U'\u1e5d', 'r'},
    {U'\u1e63', 's'}, {U'\u1e6d', 't'}, {U'\u00f5', 'o'}, {U'\u00fd', 'y'}, {U'\u1e5f', 'r'},
}};

constexpr std::array<std::string_view, 6> kRagaWords = {"raga",  "raag",   "rag",
                                                        "ragam", "ragini", "raagam"};
constexpr std::array<std::string_view, 5> kThaatWords = {"thaat", "that", "thata", "thaath",
                                                         "thaata"};
constexpr std::array<std::string_view, 6> kShrutiNames = {
    "shrutis", "shruti", "srutis", "22shrutis", "all22shrutis", "allshrutis"};

// The next code point of UTF-8 text from `at`, which it moves past it; a
// byte that begins no well-formed sequence is taken as U+FFFD, alone.
char32_t nextCodePoint(std::string_view text, std::size_t &at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 1;
    char32_t point = lead;
    if (lead >= 0xf0 && lead < 0xf8) {
        length = 4;
        point = lead & 0x07u;
    } else if (lead >= 0xe0) {
        length = 3;
        point = lead & 0x0fu;
    } else if (lead >= 0xc0) {
        length = 2;
        point = lead & 0x1fu;
    } else if (lead >= 0x80) {
        ++at;
        return U'\ufffd';
    }
    if (at + length > text.size()) {
        ++at;
        return U'\ufffd';
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0u) != 0x80u) {
            ++at;
            return U'\ufffd';
        }
        point = (point << 6) | (byte(at + i) & 0x3fu);
    }
    at += length;
    return point;
}

// Lower-case ASCII letters and digits, with the words apart.
std::vector<std::string> plainWords(std::string_view typed)
{
    std::vector<std::string> words(1);
    std::size_t at = 0;
    while (at < typed.size()) {
        char32_t point = nextCodePoint(typed, at);
        if (point >= U'A' && point <= U'Z')
            point += U'a' - U'A';
        // Capitals with diacritics are their small letters less 0x20 in
        // Latin-1, and less one in Latin Extended.
        char plain = 0;
        for (const auto &[letter, ascii] : kLetters) {
            if (point == letter || (letter >= 0xe0 && letter < 0x100 && point == letter - 0x20) ||
                (letter >= 0x100 && point == letter - 1))
                plain = ascii;
        }
        if ((point >= U'a' && point <= U'z') || (point >= U'0' && point <= U'9'))
            plain = static_cast<char>(point);
        if (plain != 0)
            words.back() += plain;
        else if (!(point >= 0x300 && point < 0x370) && !words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

void replaceAll(std::string &text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

bool isOneOf(std::string_view word, auto &&words)
{
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

struct Folded {
    std::string key;
    bool thaat = false; // the word thaat was there
};

Folded fold(std::string_view typed)
{
    Folded folded;
    for (const std::string &word : plainWords(typed)) {
        if (isOneOf(word, kThaatWords))
            folded.thaat = true;
        else if (!isOneOf(word, kRagaWords))
            folded.key += word;
    }
    for (const auto &[from, to] :
         {std::pair{"aa", "a"}, {"ee", "i"}, {"ii", "i"}, {"oo", "u"}, {"uu", "u"}, {"w", "v"}})
        replaceAll(folded.key, from, to);
    return folded;
}

// Calls `each` with every name of a choice, and the choice, folded.
template <typename Each> void forEachName(Each &&each)
{
    const auto withSpellings = [&](std::string_view name, std::string_view spellings,
                                   Choice choice) {
        each(fold(name).key, choice);
        std::size_t at = 0;
        while (at < spellings.size()) {
            const std::size_t end = std::min(spellings.find(',', at), spellings.size());
            each(fold(spellings.substr(at, end - at)).key, choice);
            at = end + 1;
        }
    };
    for (std::size_t i = 0; i < kRagas.size(); ++i)
        withSpellings(kRagas.at(i).name, kRagas.at(i).spellings, {Choice::Kind::Raga, i});
    for (std::size_t i = 0; i < kThaats.size(); ++i)
        withSpellings(kThaats.at(i).name, kThaats.at(i).spellings, {Choice::Kind::Thaat, i});
    for (const std::string_view name : kShrutiNames)
        each(std::string(name), Choice{Choice::Kind::Shrutis, 0});
}

} // namespace

std::string foldName(std::string_view typed) { return fold(typed).key; }

std::optional<Choice> findChoice(std::string_view typed)
{
    const Folded wanted = fold(typed);
    if (wanted.key.empty())
        return std::nullopt;
    // Whole names first, a raga's before a thaat's; with the word thaat,
    // only a thaat's.
    const auto fits = [&wanted](Choice choice) {
        return !wanted.thaat || choice.kind == Choice::Kind::Thaat;
    };
    std::optional<Choice> whole;
    std::vector<Choice> beginnings;
    forEachName([&](const std::string &key, Choice choice) {
        if (!fits(choice))
            return;
        if (key == wanted.key &&
            (!whole || (whole->kind == Choice::Kind::Thaat && choice.kind == Choice::Kind::Raga)))
            whole = choice;
        if (key.starts_with(wanted.key) &&
            std::find(beginnings.begin(), beginnings.end(), choice) == beginnings.end())
            beginnings.push_back(choice);
    });
    if (whole)
        return whole;
    if (wanted.key.size() >= 3 && beginnings.size() == 1)
        return beginnings.front();
    return std::nullopt;
}

std::vector<std::string> knownNames()
{
    std::vector<std::string> names;
    for (const Choice &choice : allChoices())
        names.push_back(scaleOf(choice).name);
    return names;
}

} // namespace raga
