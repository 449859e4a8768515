// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A reading of a session kept, as a row of its CSV file: what the trace drew
// at that moment, what the readout showed, and the words the window gave it
// (its swara, the offset as swaras are measured, the target nearest), as
// plain fields a spreadsheet reads. Numbers with "." whatever the locale, and
// empty where the window showed nothing.

#include "pitch/tracker.h"
#include "words/heardwords.h"

#include <QList>

#include <optional>
#include <string>

namespace session {

struct SessionRow {
    double time = 0.0;                // seconds from the first sample of the sound kept
    std::optional<double> heard;      // Hz, as the trace draws it; none where nothing pitched
    std::optional<double> shown;      // Hz, the readout's; none while it shows nothing
    std::optional<double> cents;      // from Sa, of `shown`
    std::string swara;                // "Komal Re", "Tar Sa"
    std::optional<double> offset;     // cents from that swara as swaras are measured
    std::string offsetFrom;           // "16/15", "equal temperament"
    std::string target;               // "5/4", "Bhupali: Dha, 5/3"
    std::optional<double> fromTarget; // cents from the target, in the nearest octave
    double sa = 0.0;                  // Hz
};

// The row for `reading`, made `time` seconds into the sound kept, while the
// readout showed `shown`, from Sa at `sa` Hz with the swaras measured as
// `measure` and the musician aiming at `targets`.
SessionRow sessionRow(double time, const pitch::Reading &reading, std::optional<double> shown,
                      double sa, SwaraMeasure measure, const QList<PracticeTarget> &targets);

// The CSV's first line, and a row's, each with its "\n".
std::string csvHeader();
std::string csvLine(const SessionRow &row);

} // namespace session
