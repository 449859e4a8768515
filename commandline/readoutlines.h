// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The readout of a recording as lines of text, one for each change of what
// it shows: the time, the frequency, the cents from Sa, the swara and its
// offset, as the Practice window words them ("12.34 s  207.89 Hz  +702.0
// cents  Pa +0.0"), "—" while nothing pitched is heard; or as CSV for a
// spreadsheet, with plain minus signs, a header line, and the frequency and
// cents to a thousandth of a hertz and a hundredth of a cent.

#include "recording/recordingreadout.h"

#include <string>

class ReadoutLines
{
public:
    // Cents counted from `sa` Hz.
    ReadoutLines(double sa, bool csv);

    // The first line: CSV's column names, or none.
    std::string header() const;
    // The line for what is shown now (ending in a newline), or nothing where
    // it shows what the last line did.
    std::string lineFor(const recording::Shown &shown);

private:
    double m_sa;
    bool m_csv;
    std::string m_last; // the last line but for its time
    bool m_any = false;
};
