// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The Practice window: listens to the musician while it is open and not
// paused, and shows what it hears against Sa and against the target (the
// interval on display in the main window), which the main window tells it.
// A second top-level window: the main one stays in use beside it.
//   microphone -> PitchListener (the program's own sound taken out, readings
//   on a worker thread) -> heard()
//   -> the readout (cents from Sa, swara and shruti, Hz, from the target)
//   and the trace (TraceView, drawn from a PitchTrace).
// It keeps nothing it hears; only its own size and place are kept.

#include "pitch/readout.h"
#include "practice/listeningadvice.h"
#include "practice/pitchlistener.h"
#include "practice/pitchtrace.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>

class LevelMeter;
class MicrophoneBox;
class PlayedSound;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TraceView;

class PracticeWindow : public QWidget
{
    Q_OBJECT

public:
    // Listens through the inputs `makeInput` makes, and takes `played` (what
    // the program plays; none where it plays nothing) out of what it hears.
    PracticeWindow(PitchListener::MakeInput makeInput, const PlayedSound *played,
                   QWidget *parent = nullptr);
    ~PracticeWindow() override;

    // Sa, which every figure counts from: its frequency and its name
    // ("C\u266f3 (138.59 Hz)").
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
    void levelHeard(InputLevel level);
    void microphonesFound(const Microphones &microphones);
    void chooseMicrophone(const std::string &name);
    void showAdvice();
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
    practice::ListeningAdvice m_advising;
    practice::ListeningAdvice::Advice m_advice = practice::ListeningAdvice::Advice::None;
    // The microphone chosen (empty: the server's default), and a word on
    // one kept that is not there.
    std::string m_microphone;
    QString m_microphoneWord;
    QByteArray m_placeRestored;
    bool m_placeTried = false;

    QLabel *m_stateLabel;
    LevelMeter *m_meter;
    QPushButton *m_pauseButton;
    MicrophoneBox *m_microphoneBox;
    QLabel *m_adviceLabel;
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
