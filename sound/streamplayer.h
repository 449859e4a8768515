// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundfailure.h"
#include "sound/streamoutput.h"

#include <QObject>

#include <memory>

// Plays samples made as they are played (the drone) through a continuous
// output of its own, which it makes on the first start() (loading the sound
// plugin then, and not before) and destroys with itself.
class StreamPlayer : public QObject
{
    Q_OBJECT

public:
    // The rate the source is asked to render at.
    static constexpr int kSampleRate = 48000;

    explicit StreamPlayer(QObject *parent = nullptr);
    // The output goes with the player: its stream at the server ends, while
    // the application (and the sound library's connection) still lives.
    ~StreamPlayer() override;
    StreamPlayer(const StreamPlayer &) = delete;
    StreamPlayer &operator=(const StreamPlayer &) = delete;

    // Plays `source` from now on, until stop() or a failure; what played
    // before stops first.
    void start(std::shared_ptr<SampleSource> source);
    // Stops at once; does nothing (and loads nothing) before the first
    // start(). No failure of an earlier start is told after it.
    void stop();
    // Plays through `output` from now on instead of the plugin's (for tests).
    void setOutput(std::unique_ptr<StreamOutput> output);

signals:
    // The stream could not be started, or it ended without a stop().
    void failed(SoundFailure failure);

private:
    std::unique_ptr<StreamOutput> m_output;
    quint64 m_generation = 0; // starts and stops, for the failure told without an output
};
