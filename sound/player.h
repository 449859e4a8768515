// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundoutput.h"

#include <QObject>
#include <QPluginLoader>

#include <memory>
#include <vector>

// Plays samples through the sound output plugin, which it loads on the first
// play() and not before.
class Player : public QObject
{
    Q_OBJECT

public:
    // The rate of the samples that play() takes.
    static constexpr int kSampleRate = 48000;

    explicit Player(QObject *parent = nullptr);
    // Stops what sounds: the sound server's stream must end while the
    // application (and the sound library's connection to the server) still
    // lives.
    ~Player() override;

    void play(SoundOutput::Samples samples);
    // Stops what sounds; does nothing (and loads nothing) before the first
    // play(). No failure of an earlier play is reported after it.
    void stop();
    // Plays through `output` from now on instead of the plugin (for tests);
    // the player owns it.
    void setOutput(std::unique_ptr<SoundOutput> output);

signals:
    // No sound could be made; the message is for the user.
    void failed(const QString &message);

private:
    SoundOutput *output();

    QPluginLoader m_loader;
    std::unique_ptr<SoundOutput> m_ownOutput;
    SoundOutput *m_output = nullptr; // the plugin's, or m_ownOutput
    // Bumped by every play() and stop(): a failure that arrives for an
    // earlier play is not this one's.
    quint64 m_generation = 0;
};
