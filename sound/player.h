// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPluginLoader>

#include <vector>

class SoundOutput;

// Plays samples through the sound output plugin, which it loads on the first
// play() and not before.
class Player : public QObject
{
    Q_OBJECT

public:
    explicit Player(QObject *parent = nullptr);
    // Stops what sounds: the sound server's stream must end while the
    // application (and Qt Multimedia's connection to the server) still lives.
    ~Player() override;

    void play(std::vector<float> samples);
    // Stops what sounds; does nothing (and loads nothing) before the first play().
    void stop();
    // Plays through `output` from now on instead of the plugin: for tests.
    void setOutput(SoundOutput *output) { m_output = output; }

signals:
    // No sound could be made; the message is for the user.
    void failed(const QString &message);

private:
    SoundOutput *output();

    QPluginLoader m_loader;
    SoundOutput *m_output = nullptr;
};
