// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/sessionsummary.h"

#include "session/sessionfile.h"
#include "words/clockwords.h"
#include "words/heardwords.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace session {

namespace {

// A target counts as the swara's own within a quarter tone of it; farther,
// it is another swara's, and the swara is measured from its own place.
constexpr double kOwnTarget = 50.0;
// A reading stands until the next, but no longer than this: across a gap
// (a pause in the recording), the time is no note's.
constexpr double kLongestReading = 0.1;
// The tracker's step, for the last reading.
constexpr double kReadingStep = 0.01;

double median(std::vector<double> &values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

} // namespace

SessionSummary::SessionSummary(const SessionFile &session)
{
    struct Sung {
        std::vector<double> offsets;
        std::vector<double> cents;
        double seconds = 0.0;
        double near = 0.0;
    };
    std::map<std::pair<std::uint16_t, std::uint16_t>, Sung> sung;
    const std::vector<SessionReading> &readings = session.readings();
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const SessionReading &reading = readings[i];
        if (reading.shown <= 0.0f || reading.swara == 0)
            continue;
        const bool targeted =
            reading.target != 0 && std::fabs(reading.fromTarget) <= static_cast<float>(kOwnTarget);
        const double offset = static_cast<double>(targeted ? reading.fromTarget : reading.offset);
        const double lasts =
            i + 1 < readings.size()
                ? std::clamp(readings[i + 1].time - reading.time, 0.0, kLongestReading)
                : kReadingStep;
        Sung &swara = sung[{reading.swara, targeted ? reading.target : reading.offsetFrom}];
        swara.offsets.push_back(offset);
        swara.cents.push_back(static_cast<double>(reading.cents));
        swara.seconds += lasts;
        if (std::fabs(offset) <= kNear)
            swara.near += lasts;
    }
    for (auto &[names, swara] : sung) {
        m_rows.push_back({session.name(names.first), session.name(names.second), swara.seconds,
                          median(swara.offsets),
                          swara.seconds > 0.0 ? swara.near / swara.seconds : 0.0,
                          median(swara.cents)});
    }
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Row &a, const Row &b) { return a.cents < b.cents; });
}

QStringList SessionSummary::headers()
{
    return {QCoreApplication::translate("SessionSummary", "Swara"),
            QCoreApplication::translate("SessionSummary", "Time"),
            QCoreApplication::translate("SessionSummary", "Median offset"),
            QCoreApplication::translate("SessionSummary", "Within \u00b1%1 cents").arg(kNear),
            QCoreApplication::translate("SessionSummary", "Measured from")};
}

QStringList SessionSummary::cells(const Row &row)
{
    return {row.swara, clockWords(row.seconds), signedTenths(row.medianOffset),
            QStringLiteral("%1%").arg(std::lround(row.near * 100.0)), row.from};
}

QString SessionSummary::text() const
{
    QStringList lines{headers().join(QLatin1Char('\t'))};
    for (const Row &row : m_rows)
        lines.append(cells(row).join(QLatin1Char('\t')));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace session
