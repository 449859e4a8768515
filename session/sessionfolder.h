// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Where kept practice sessions live, and the name of a new one: two files,
// STEM.flac and STEM.csv, the stem the local date and time the recording
// started ("2026-12-15_07-12-30"), so that a folder listed by name is listed
// by time.

#include <QDateTime>
#include <QString>

namespace session {

// $XDG_DATA_HOME/veltrane/sessions, or its like where the desktop keeps a
// user's data elsewhere; made by whoever writes the first session there.
QString sessionFolder();

// The stem for a session started at `started`, its local date and time to
// the second; where a session of that second is in `folder` already (either
// file of it), the next free of "-2", "-3", and on.
QString newSessionStem(const QString &folder, const QDateTime &started);

} // namespace session
