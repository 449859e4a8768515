// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A kept session's readings, read from its CSV (STEM.csv beside STEM.flac):
// one reading a hundredth of a second, what the trace drew and what the
// readout showed then, against the Sa and the target of that moment. A file
// cut short by a killed program reads up to its last whole line; a damaged
// line is left out and counted; a file that is no session is told in words.
// Qt Core only: no widgets.

#include "words/heardwords.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace session {

// One line of the file. Every figure is a number: what the file leaves
// empty is 0 here (a frequency, a name's index) or is not to be read (the
// figures of a reading with nothing shown, the offset from no target).
struct SessionReading {
    double time = 0.0;   // seconds from the recording's first sample
    float heard = 0.0f;  // Hz, as the trace drew it; 0: nothing pitched heard
    float shown = 0.0f;  // Hz, as the readout showed it; 0: it showed "—"
    float cents = 0.0f;  // of shown, from Sa
    float offset = 0.0f; // of shown, from its swara
    float fromTarget = 0.0f;
    float sa = 0.0f;              // Hz
    std::uint16_t swara = 0;      // names(): "Komal Re", "Tar Sa"
    std::uint16_t offsetFrom = 0; // names(): "16/15", "equal temperament"
    std::uint16_t target = 0;     // names(): "5/4", "Bhupali: Dha, 5/3"; 0: none
};

class SessionFile
{
public:
    // Reads `path`; where it cannot be read as a session, isRead() is false
    // and error() says why.
    static SessionFile read(const QString &path);

    bool isRead() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // What the user should know of a file read all the same: damaged lines
    // left out, a last line cut short. Empty when there is nothing to say.
    QString notice() const;
    std::size_t damagedLines() const { return m_damaged; }
    bool cutShort() const { return m_cutShort; }

    const std::vector<SessionReading> &readings() const { return m_readings; }
    // The names the readings refer to by index; names()[0] is empty.
    const std::vector<QString> &names() const { return m_names; }
    const QString &name(std::uint16_t index) const { return m_names.at(index); }
    // Seconds from the first sample to the last reading.
    double seconds() const { return m_readings.empty() ? 0.0 : m_readings.back().time; }
    // The reading in force at `time`: the last at or before it; the first
    // before the first. None in an empty session.
    const SessionReading *readingAt(double time) const;
    // The targets sung against, as the window held them: each at the cents
    // its offsets were measured from, a set's swara with its set and step,
    // so that the words said of a reading are said again.
    QList<PracticeTarget> targets() const;

private:
    std::vector<SessionReading> m_readings;
    std::vector<QString> m_names{QString()};
    QString m_error;
    std::size_t m_damaged = 0;
    std::size_t m_firstDamaged = 0; // its line number, from 1
    bool m_cutShort = false;

    friend class SessionParser;
};

} // namespace session
