// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

// Sa in use: the pitch that every Play starts from (and whatever else plays
// or listens from Sa), with the reference pitch for A4 it was chosen at. It
// is read from the user's settings when made, and a new Sa is kept there.
// The cents never depend on it.
//
// Beside it, Sa as the drone plays it: Sa in use, or a Sa that the chooser
// shows while it is open, heard before it is kept, so that Sa can be found
// by ear.
class SaModel : public QObject
{
    Q_OBJECT

public:
    explicit SaModel(QObject *parent = nullptr);

    double frequency() const { return m_frequency; }
    double reference() const { return m_reference; }
    // Sa in words: "C\u266f3 (kali 1, 138.59 Hz)".
    QString describe() const;
    // What the user should know of the stored Sa: why it was set aside when
    // it was read, or why the newest Sa could not be kept; empty when
    // neither. It stays until the next set().
    QString notice() const { return m_notice; }

    // Sets Sa for everything that plays from it, and keeps it in the user's
    // settings; returns why it could not be kept (it applies all the same
    // until the program ends), or nothing. A Sa on trial ends.
    QString set(double frequency, double reference);

    // Sa as the drone plays it, and in words.
    double heardFrequency() const { return m_heardFrequency; }
    QString describeHeard() const;
    // Heard, not kept: a Sa on trial. set() keeps one, revert() goes back
    // to Sa in use.
    void preview(double frequency, double reference);
    void revert();

signals:
    // Sa, or the notice on it, changed.
    void changed();
    // The Sa heard changed: a new Sa, one on trial, or back from a trial.
    void heardChanged();

private:
    double m_frequency;
    double m_reference;
    double m_heardFrequency;
    double m_heardReference;
    QString m_notice;
};
