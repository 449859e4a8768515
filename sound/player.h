// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundoutput.h"

#include <QObject>

#include <memory>

// Plays sounds made in advance through a sound output of its own, which it
// makes on the first play() (loading the sound plugin then, and not before)
// and destroys with itself. Two players never touch each other's sound.
class Player : public QObject
{
    Q_OBJECT

public:
    // The rate of the samples that play() takes.
    static constexpr int kSampleRate = 48000;

    explicit Player(QObject *parent = nullptr);
    // The output goes with the player: its stream at the server ends, while
    // the application (and the sound library's connection) still lives.
    ~Player() override;
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    void play(SoundOutput::Samples samples);
    // Stops what sounds; does nothing (and loads nothing) before the first
    // play(). No failure of an earlier play is reported after it.
    void stop();
    // Plays through `output` from now on instead of the plugin's (for tests).
    void setOutput(std::unique_ptr<SoundOutput> output);

signals:
    // No sound could be made, or it was cut off; the message is for the user.
    void failed(const QString &message);

private:
    std::unique_ptr<SoundOutput> m_output;
};
