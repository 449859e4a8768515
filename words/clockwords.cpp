// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "words/clockwords.h"

#include <algorithm>
#include <cmath>

QString clockWords(double seconds)
{
    // Past a hundred years, a session's clock has long stopped meaning
    // anything; the limit keeps the cast below defined.
    constexpr double kLongest = 100.0 * 365 * 24 * 3600;
    const auto whole = static_cast<long long>(
        std::isfinite(seconds) ? std::floor(std::clamp(seconds, 0.0, kLongest)) : 0.0);
    const QChar zero = QLatin1Char('0');
    if (whole >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(whole / 3600)
            .arg(whole / 60 % 60, 2, 10, zero)
            .arg(whole % 60, 2, 10, zero);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, zero);
}
