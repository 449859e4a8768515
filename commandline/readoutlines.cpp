// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/readoutlines.h"

#include "words/heardwords.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

std::string fixed(double value, int decimals)
{
    std::array<char, 48> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string();
}

// The swara of the twelve a pitch lies nearest, in its saptak, and the
// offset from its just ratio, as the Practice window words them: "Pa",
// "+0.0".
std::pair<std::string, std::string> swaraOf(double centsFromSa)
{
    const auto place = nearestSwara(centsFromSa, SwaraMeasure::Just);
    if (!place)
        return {};
    return {swaraName(place->swara, place->octave).toStdString(),
            signedTenths(place->offset).toStdString()};
}

// A number for CSV, never a negative zero.
std::string csvNumber(double value, int decimals)
{
    std::string text = fixed(value, decimals);
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
        text.erase(0, 1);
    return text;
}

// CSV's numbers with a plain minus sign, which a spreadsheet reads.
std::string plainMinus(std::string text)
{
    const std::string minus = "\u2212";
    if (text.rfind(minus, 0) == 0)
        text.replace(0, minus.size(), "-");
    else if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    return text;
}

// A CSV field, quoted where it holds a comma ("Sa, 3 octaves up").
std::string field(const std::string &text)
{
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

} // namespace

ReadoutLines::ReadoutLines(double sa, bool csv)
    : m_sa(sa)
    , m_csv(csv)
{}

std::string ReadoutLines::header() const
{
    return m_csv ? "seconds,hertz,cents,swara,offset,moving\n" : std::string();
}

std::string ReadoutLines::lineFor(const recording::Shown &shown)
{
    std::string rest;
    const double cents =
        shown.frequency ? 1200.0 * std::log2(*shown.frequency / m_sa) : std::nan("");
    if (!std::isfinite(cents)) {
        rest = m_csv ? ",,,," : "\u2014";
    } else {
        const auto [swara, offset] = swaraOf(cents);
        const std::string signedCents = signedTenths(cents).toStdString();
        if (m_csv) {
            rest = fixed(*shown.frequency, 3) + ',' + csvNumber(cents, 2) + ',' + field(swara) +
                   ',' + plainMinus(offset) + ',' + (shown.moving ? "moving" : "");
        } else {
            rest = hertzWords(*shown.frequency).toStdString() + "  " + signedCents + " cents  " +
                   swara + ' ' + offset + (shown.moving ? "  moving" : "");
        }
    }
    if (m_any && rest == m_last)
        return {};
    m_any = true;
    m_last = rest;
    const std::string time = fixed(shown.time, 2);
    return m_csv ? time + ',' + rest + '\n' : time + " s  " + rest + '\n';
}
