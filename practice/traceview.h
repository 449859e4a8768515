// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class PitchTrace;

// The last ten seconds of pitch heard, drawn from a PitchTrace: cents from
// Sa up the side, with a line at each swara (Sa Re Ga Ma Pa Dha Ni Sa'), the
// target as a line across, and the pitch as a curve, broken where nothing
// pitched was heard. It spans the octave or octaves, Sa to Sa', that the
// pitch and the target lie in, so that it keeps still while the singer stays
// in them. Colours come from the palette, so it reads in a dark theme.
class TraceView : public QWidget
{
    Q_OBJECT

public:
    explicit TraceView(const PitchTrace &trace, QWidget *parent = nullptr);

    void setSa(double frequency);
    void setTarget(std::optional<double> cents, const QString &name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The cents from Sa at the bottom and the top, as last drawn.
    double low() const { return m_low; }
    double high() const { return m_high; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fitRange();

    const PitchTrace &m_trace;
    double m_sa = 261.63;
    std::optional<double> m_target;
    QString m_targetName;
    double m_low = -80.0;
    double m_high = 1280.0;
};
