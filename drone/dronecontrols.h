// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "drone/dronesettings.h"

#include <QWidget>

class Drone;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSlider;

// The drone's controls, for any window that offers them: its switch (a
// check box that follows the drone's own action, "Drone", and takes its
// Ctrl+D in this window too), the first string ("Pa–Sa–Sa–Sa", ...), the
// cycle and the volume. What they set is heard at once (the
// strings and the cycle from the next pluck). Every control is reached by
// the keyboard and named for a screen reader.
class DroneControls : public QWidget
{
    Q_OBJECT

public:
    enum class Keeping {
        AtOnce,       // each choice is kept as it is made (the Practice window)
        WithTheDialog // kept if the dialog they are in is accepted, else undone (the Sa chooser)
    };

    DroneControls(Drone *drone, Keeping keeping, QWidget *parent = nullptr);

private:
    DroneChoices shown() const;
    void fill(const DroneChoices &choices);
    void changed();
    void choicesChanged();
    void dialogFinished(int result);

    Drone *m_drone;
    Keeping m_keeping;
    QCheckBox *m_switch;
    QComboBox *m_strings;
    QDoubleSpinBox *m_cycle;
    QSlider *m_volume;
};
