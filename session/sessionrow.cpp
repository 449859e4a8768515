// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/sessionrow.h"

#include <array>
#include <charconv>
#include <cmath>

namespace session {

namespace {

// Beyond this a figure is no pitch anyone sang: the field stays empty, as it
// does for what is no number.
constexpr double kLargest = 1e9;

// to_chars, unlike printf and streams, never asks the locale for its
// decimal point.
std::string number(std::optional<double> value, int decimals)
{
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= kLargest)
        return {};
    std::array<char, 48> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc{})
        return {};
    std::string text(buffer.data(), end);
    // A value that rounds to zero is 0.00, never -0.00.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// RFC 4180: a field that holds a comma, a quote or a line end is quoted, its
// quotes doubled.
std::string field(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::optional<double> usable(double frequency)
{
    if (std::isfinite(frequency) && frequency > 0.0)
        return frequency;
    return std::nullopt;
}

} // namespace

SessionRow sessionRow(double time, const pitch::Reading &reading, std::optional<double> shown,
                      double sa, SwaraMeasure measure, const QList<PracticeTarget> &targets)
{
    SessionRow row;
    row.time = time;
    row.sa = sa;
    if (reading.pitched)
        row.heard = usable(reading.frequency);
    if (!shown || !usable(*shown) || !(sa > 0.0))
        return row;
    const double cents = 1200.0 * std::log2(*shown / sa);
    const std::optional<SwaraPlace> place = nearestSwara(cents, measure);
    if (!place)
        return row;
    row.shown = *shown;
    row.cents = cents;
    row.swara = swaraName(place->swara, place->octave).toStdString();
    row.offset = place->offset;
    row.offsetFrom = measure == SwaraMeasure::Just ? std::to_string(place->swara.numerator) + '/' +
                                                         std::to_string(place->swara.denominator)
                                                   : std::string("equal temperament");
    if (const std::optional<PracticeTarget> target = nearestTarget(cents, targets)) {
        row.target = target->name.toStdString();
        if (target->step && *target->step >= 0 && *target->step < 12) {
            const calc::Swara &swara = calc::kSwaras.at(static_cast<std::size_t>(*target->step));
            row.target =
                target->set.toStdString() + ": " + std::string(swara.name) + ", " + row.target;
        }
        const double apart = cents - target->cents;
        row.fromTarget = apart - 1200.0 * std::round(apart / 1200.0);
    }
    return row;
}

std::string csvHeader()
{
    return "time_s,heard_hz,shown_hz,cents,swara,offset_cents,offset_from,target,"
           "from_target_cents,sa_hz\n";
}

std::string csvLine(const SessionRow &row)
{
    std::string line = number(row.time, 3);
    for (const std::string &text :
         {number(row.heard, 4), number(row.shown, 4), number(row.cents, 2), field(row.swara),
          number(row.offset, 2), field(row.offsetFrom), field(row.target),
          number(row.fromTarget, 2), number(row.sa, 4)}) {
        line += ',';
        line += text;
    }
    line += '\n';
    return line;
}

} // namespace session
