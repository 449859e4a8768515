// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A kept session looked back at in the Practice window: its readings
// (SessionFile) in a trace of their own, which the window's trace view
// draws in place of the live one, its summary, and its recording played
// back (SessionPlayback), with the reading in force at the position played
// for the figures to show. The window holds the layout and the keys; this
// holds the session.

#include "review/sessionplayback.h"
#include "session/sessionfile.h"
#include "session/sessionlist.h"
#include "session/sessionsummary.h"

#include <QObject>

#include <memory>
#include <optional>

class PitchTrace;
class TraceModel;

class SessionReview : public QObject
{
    Q_OBJECT

public:
    explicit SessionReview(QObject *parent = nullptr);
    ~SessionReview() override;

    // Reads `saved`, in place of the session open before; why not, in
    // words, where it cannot be read (the one open before stays).
    std::optional<QString> open(const session::SavedSession &saved);
    // Lets the session go: its sound, its trace and its readings.
    void close();
    bool isOpen() const { return m_model != nullptr; }

    const session::SavedSession &saved() const { return m_saved; }
    const session::SessionFile &file() const { return m_file; }
    const session::SessionSummary &summary() const { return *m_summary; }
    const QList<PracticeTarget> &targets() const { return m_targets; }
    // The session's trace, following the position played; none while no
    // session is open.
    TraceModel *model() const { return m_model.get(); }
    SessionPlayback *playback() { return &m_playback; }
    // The reading in force at the position played.
    const session::SessionReading *reading() const;

private:
    void moved(double position);

    session::SavedSession m_saved;
    session::SessionFile m_file;
    std::optional<session::SessionSummary> m_summary;
    QList<PracticeTarget> m_targets;
    std::unique_ptr<PitchTrace> m_trace;
    std::unique_ptr<TraceModel> m_model;
    SessionPlayback m_playback;
};
