// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The sessions kept in a folder, newest first, each with when it started,
// how long it lasts and its Sa, as the dialog that opens them lists them;
// and a session deleted, both its files. Each is read from the first and
// the last lines of its CSV alone, so that a folder of hour-long sessions
// lists at once. Qt Core only: no widgets.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace session {

struct SavedSession {
    QString stem;                  // "2026-12-15_07-12-30"
    QString readings;              // the CSV's path
    QString recording;             // the FLAC's path; it may be missing
    QDateTime started;             // local time
    std::optional<double> seconds; // none where the CSV's last line cannot be read
    QString sa; // "C\u266f3 (kali 1, 138.59 Hz)"; Sa's first and last where it changed

    // "Tue 15 Dec 2026, 07:12:30" in the user's language.
    QString startedWords() const;
    // "12:30", "1:02:03"; "length unknown".
    QString lengthWords() const;
};

class SessionList
{
public:
    // The sessions in `folder` (a CSV each, the FLAC beside it), newest
    // first. Sa is named as the Sa chooser names it at `reference` Hz for A4.
    static QList<SavedSession> in(const QString &folder, double reference = 440.0);
    // Deletes both files of `session`; why not, where either stays.
    static std::optional<QString> remove(const SavedSession &session);
};

} // namespace session
