// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The Practice window: listens to the musician while it is open and not
// paused, and shows what it hears against Sa and against the target (the
// interval on display in the main window), which the main window tells it.
// A second top-level window: the main one stays in use beside it.
//   microphone -> PitchListener (readings, on a worker thread) -> heard()
//   -> the readout (cents from Sa, swara and shruti, Hz, from the target)
//   and the trace (TraceView, drawn from a PitchTrace).
// It keeps nothing it hears; only its own size and place are kept.

#include "pitch/readout.h"
#include "practice/pitchlistener.h"
#include "practice/pitchtrace.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class TraceView;

class PracticeWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PracticeWindow(PitchListener::MakeInput makeInput, QWidget *parent = nullptr);
    ~PracticeWindow() override;

    // Sa, which every figure counts from: its frequency and its name
    // ("C\u266f3 (kali 1, 138.59 Hz)").
    void setSa(double frequency, const QString &name);
    // The interval on display in the main window, in cents from Sa, and how
    // to call it ("5/4"); none while no answer is on display.
    void setTarget(std::optional<double> cents, const QString &name);
    // Places other controls (the drone's) at the foot of the window.
    void addControls(QWidget *controls);

    bool isListening() const;
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class State { Paused, Starting, Listening, Failed };

    void heard(const QList<pitch::Reading> &readings);
    void failed(ListenFailure failure);
    void setState(State state, const QString &words = {});
    void showPitch(double frequency);
    void showNothing();
    void showTarget();
    void restorePlace();
    void keepPlace();

    PitchListener m_listener;
    PitchTrace m_trace;
    QElapsedTimer m_clock;
    pitch::Readout m_readout;
    // The note on show, if any; it stands while m_hold runs.
    std::optional<double> m_shown;
    QTimer m_hold;

    double m_sa = 261.63;
    std::optional<double> m_target;
    QString m_targetName;
    bool m_paused = false;
    State m_state = State::Paused;
    std::optional<ListenFailure> m_failure;
    QByteArray m_placeRestored;
    bool m_placeTried = false;

    QLabel *m_stateLabel;
    QPushButton *m_pauseButton;
    QLabel *m_saLabel;
    QLabel *m_heardLabel;
    QLabel *m_swaraLabel;
    QLabel *m_shrutiLabel;
    QLabel *m_hertzLabel;
    QLabel *m_targetLabel;
    QLabel *m_fromTargetLabel;
    TraceView *m_traceView;
    QHBoxLayout *m_controls;
    QLabel *m_notice;
};
