// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

// Sa in use: the pitch that every Play starts from (and whatever else plays
// or listens from Sa), with the reference pitch for A4 it was chosen at. It
// is read from the user's settings when made, and a new Sa is kept there.
// The cents never depend on it.
class SaModel : public QObject
{
    Q_OBJECT

public:
    explicit SaModel(QObject *parent = nullptr);

    double frequency() const { return m_frequency; }
    double reference() const { return m_reference; }
    // Sa in words: "C\u266f3 (138.59 Hz)".
    QString describe() const;
    // What the user should know of the stored Sa: why it was set aside when
    // it was read, or why the newest Sa could not be kept; empty when
    // neither. It stays until the next set().
    QString notice() const { return m_notice; }

    // Sets Sa for everything that plays from it, and keeps it in the user's
    // settings; returns why it could not be kept (it applies all the same
    // until the program ends), or nothing.
    QString set(double frequency, double reference);

signals:
    // Sa, or the notice on it, changed.
    void changed();

private:
    double m_frequency;
    double m_reference;
    QString m_notice;
};
