// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// Chooses Sa: a note and an octave with the reference pitch for A4, or a
// frequency typed in. It shows the frequency that results as it changes,
// and can sound Sa to check it. Enter accepts, Esc cancels; every control is
// reached by the keyboard and named for a screen reader.
class SaDialog : public QDialog
{
    Q_OBJECT

public:
    SaDialog(double frequency, double reference, QWidget *parent = nullptr);

    double frequency() const;
    double reference() const;
    // Says why "Sound Sa" was not heard, in the chooser, until it is pressed
    // again.
    void showSoundFailure(const QString &message);

signals:
    // "Sound Sa" was pressed: a second of the frequency on display.
    void soundRequested(double frequency);

private:
    void noteChanged();
    void showResult();

    QComboBox *cboNote;
    QSpinBox *spnOctave;
    QDoubleSpinBox *spnReference;
    QDoubleSpinBox *spnFrequency;
    QLabel *lblResult;
    QPushButton *cmdSound;
    QLabel *lblSound;
};
