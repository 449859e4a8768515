// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// The microphone's level, as a small bar beside the listening state: how
// loud it hears, in decibels below full scale, with a mark at the least the
// pitch can be read from. A screen reader reads it as "Input level" with
// its value.
class LevelMeter : public QWidget
{
    Q_OBJECT

public:
    explicit LevelMeter(QWidget *parent = nullptr);

    // The loudest mean square lately heard; 0 for nothing at all.
    void setLevel(double meanSquare);
    // Nothing is being heard (not listening).
    void clear();

    // Decibels below full scale, as shown; -inf for nothing.
    double decibels() const { return m_decibels; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_decibels;
};
