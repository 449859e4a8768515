// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// Chooses Sa: a note (C♯/D♭ as a musician reads it, and its harmonium key,
// kali 1) and an octave, with the reference pitch for A4, or a frequency
// typed in. It shows what Sa is as it changes: a typed frequency with its
// nearest note and how far it lies from it, and moves the note and octave to
// it; text that is no frequency of Sa, or a note beyond Sa's range, is told
// beside the field, and Sa cannot be kept until it is one. It tells each new
// Sa as it is chosen, so that it can be heard before it is kept, and can
// sound Sa to check it. Opened and accepted unchanged, it gives back exactly
// the Sa it was given. Enter accepts, Esc cancels; every control is reached
// by the keyboard and named for a screen reader.
class SaDialog : public QDialog
{
    Q_OBJECT

public:
    SaDialog(double frequency, double reference, QWidget *parent = nullptr);

    double frequency() const { return m_frequency; }
    double reference() const { return m_reference; }
    // Says why "Sound Sa" was not heard, in the chooser, until it is pressed
    // again.
    void showSoundFailure(const QString &message);
    // Places other controls (the drone's, which is kept with Sa) below the
    // choice of Sa, and after it in the order of Tab.
    void addControls(QWidget *controls);

signals:
    // The user chose a new Sa, which Enter would keep.
    void chosen(double frequency, double reference);
    // "Sound Sa" was pressed: a second of the frequency on display.
    void soundRequested(double frequency);

private:
    void noteChosen();
    void referenceChosen(double reference);
    void frequencyTyped();
    // Shows the note nearest the frequency in the note and octave fields.
    void showNearestNote();
    // Says what Sa is, or why there is none, and lets it be kept only if
    // there is one.
    void showResult(const QString &problem = {});

    QComboBox *cboNote;
    QSpinBox *spnOctave;
    QDoubleSpinBox *spnReference;
    QLineEdit *txtFrequency;
    QLabel *lblResult;
    QPushButton *cmdSound;
    QPushButton *cmdOk;
    QLabel *lblSound;
    // Sa as chosen: changed only by the user, so that an unchanged chooser
    // gives back what it was given, to the last digit.
    double m_frequency;
    double m_reference;
    QVBoxLayout *m_layout;
};
