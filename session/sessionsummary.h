// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What a session comes to, swara by swara: how long each was sung, where it
// sat (the median offset) and how much of that time it lay within ten cents
// of where it belongs. Where a target was set on the swara sung (the
// target's offset within a quarter tone), that is where it belongs;
// elsewhere its own ratio, or its step of equal temperament, as the session
// measured it. A swara measured from two things (a target set halfway
// through) has a row for each. Qt Core only: no widgets.

#include <QString>
#include <QStringList>

#include <vector>

namespace session {

class SessionFile;

class SessionSummary
{
public:
    // Within this many cents either way a note is counted as on its place.
    static constexpr double kNear = 10.0;

    struct Row {
        QString swara;       // "Komal Re", "Tar Sa"
        QString from;        // "16/15", "equal temperament", "Bhupali: Dha, 5/3"
        double seconds;      // sung, in all
        double medianOffset; // cents, + above where it belongs
        double near;         // the share of `seconds` within kNear cents, 0 to 1
        double cents;        // the median, from Sa: the rows' order, low to high
    };

    explicit SessionSummary(const SessionFile &session);

    const std::vector<Row> &rows() const { return m_rows; }

    // The table as the window shows it: the columns' names, and a row's
    // figures in words ("0:42", "\u22123.2", "87%").
    static QStringList headers();
    static QStringList cells(const Row &row);
    // The whole table as text to paste into a spreadsheet or a message: a
    // line each, its cells apart by tabs, the headers first.
    QString text() const;

private:
    std::vector<Row> m_rows;
};

} // namespace session
