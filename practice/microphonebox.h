// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundinput.h"

#include <QComboBox>

#include <string>

// The microphones the sound server offers, to choose which one the Practice
// window listens to: "Default (…)", the server's own choice, then each by
// the name the desktop gives it. A sink's monitor is never among them. The
// choice is kept by the window; this box shows it, and what the server has.
class MicrophoneBox : public QComboBox
{
    Q_OBJECT

public:
    explicit MicrophoneBox(QWidget *parent = nullptr);

    // The server's microphones as it lists them now.
    void list(const Microphones &microphones);
    // The choice to show: a microphone's name, or empty for the default.
    void choose(const std::string &name);
    std::string chosen() const;

signals:
    // The musician chose another.
    void chosenByHand(const std::string &name);

private:
    Microphones m_microphones;
    std::string m_chosen;
};
