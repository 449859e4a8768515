// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/sessionreview.h"

#include "trace/pitchtrace.h"
#include "trace/tracemodel.h"

SessionReview::SessionReview(QObject *parent)
    : QObject(parent)
{
    // The playback's moved signal goes to the private moved(), which keeps the model's Sa and
    // position in step with the sound being played.
    connect(&m_playback, &SessionPlayback::moved, this, &SessionReview::moved);
}

SessionReview::~SessionReview() { close(); }

std::optional<QString> SessionReview::open(const session::SavedSession &saved)
{
    // The new file is read before close() runs, so a file that cannot be read leaves the session
    // open before in place and returns the reader's error text.
    session::SessionFile file = session::SessionFile::read(saved.readings);
    if (!file.isRead())
        return file.error();
    close();
    m_saved = saved;
    m_file = std::move(file);
    m_summary.emplace(m_file);
    m_targets = m_file.targets();
    // The trace is sized by the number of readings before they are added one by one.
    m_trace = std::make_unique<PitchTrace>(m_file.readings().size());
    for (const session::SessionReading &reading : m_file.readings())
        m_trace->add(reading.time, static_cast<double>(reading.heard));
    m_model = std::make_unique<TraceModel>(*m_trace);
    m_model->setTargets(m_targets);
    // An empty file has no first reading, so the model's own Sa stands.
    if (!m_file.readings().empty())
        m_model->setSa(static_cast<double>(m_file.readings().front().sa));
    m_model->setPosition(0.0);
    m_playback.load(saved.recording, m_file.seconds());
    return std::nullopt;
}

void SessionReview::close()
{
    // The model is reset before the trace it was built from.
    m_playback.unload();
    m_model.reset();
    m_trace.reset();
    m_summary.reset();
    m_targets.clear();
    m_file = {};
    m_saved = {};
}

const session::SessionReading *SessionReview::reading() const
{
    // This may return null, as readingAt may find no reading at the position played.
    return m_file.readingAt(m_playback.position());
}

void SessionReview::moved(double position)
{
    // Playback may still signal while no session is open, so a null model ends the call here.
    if (!m_model)
        return;
    // Sa as it was at that moment: it may have changed during the session.
    if (const session::SessionReading *now = m_file.readingAt(position))
        m_model->setSa(static_cast<double>(now->sa));
    m_model->setPosition(position);
}
