// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The Practice window: listens to the musician while it is open and not
// paused, and shows what it hears against Sa and against the target (the
// interval on display in the main window), which the main window tells it.
// A second top-level window: the main one stays in use beside it. It holds
// the layout and the keys, and hands the rest on:
//   microphone -> PitchListener (the program's own sound taken out, readings
//   on a worker thread) -> heard()
//   -> the readout (pitch::Readout) -> HeardWords -> PracticeFigures,
//   and the session (PitchTrace) -> TraceModel -> TraceView.
// Ctrl+E exports what the trace shows as a picture (picture/: PNG and SVG).
// Its choices (how swaras are measured, the saptaks shown) and its size and
// place are kept in the user's settings (PracticeSettings); nothing it hears
// outlives the window's closing, unless Record (Ctrl+R) is on: then the
// sound and the readings are kept as a session (session::SessionRecorder).

#include "pitch/readout.h"
#include "practice/listeningadvice.h"
#include "practice/pitchlistener.h"
#include "session/sessionrecorder.h"
#include "trace/pitchtrace.h"
#include "words/heardwords.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class LevelMeter;
class MicrophoneBox;
class PlayedSound;
class PracticeFigures;
class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class TraceModel;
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
    // ("C\u266f3 (kali 1, 138.59 Hz)").
    void setSa(double frequency, const QString &name);
    // What the musician aims at: the interval on display in the main window,
    // or the swaras of a raga, a thaat or the 22 shrutis; or nothing.
    void setTargets(const QList<PracticeTarget> &targets);
    // Places other controls (the drone's) at the foot of the window.
    void addControls(QWidget *controls);
    // Why a reference tone asked for did not sound, or nothing.
    void tellSound(const QString &words);

    // Asks where the picture goes ("Export picture…"): a file name, or
    // nothing where the musician cancelled. A file dialog by default.
    using PictureChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    void setPictureChooser(PictureChooser chooser) { m_pictureChooser = std::move(chooser); }

    bool isListening() const;
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    // Record: keeps the sound and the readings from now on, in the
    // sessions' folder, until switched off, paused or closed.
    bool isRecording() const { return m_recorder.isRecording(); }
    void setRecording(bool on);

signals:
    // Ctrl+P: the target, to be played from Sa as the main window plays an
    // interval; and Sa alone (Ctrl+Shift+P).
    void playTargetAsked(const PracticeTarget &target);
    void playSaAsked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum class State { Paused, Starting, Listening, Failed };
    enum class RecordingShown { Recording, Kept, Failed };

    void heard(const QList<pitch::Reading> &readings);
    void levelHeard(InputLevel level);
    void microphonesFound(const Microphones &microphones);
    void chooseMicrophone(const std::string &name);
    void showAdvice();
    void failed(ListenFailure failure);
    void setState(State state, const QString &words = {});
    void showPitch(double frequency);
    void showNothing();
    void playTarget();
    void playSa();
    void traceMoved();
    void exportPicture();
    QAction *addMenuEntry(const QString &text, const QKeySequence &key,
                          void (PracticeWindow::*slot)());
    void addChoices();
    void restorePlace();
    void keepPlace();
    void tellNotice(const QString &notice);
    void endRecording();
    void showRecording(const QString &words, RecordingShown shown);

    PitchListener m_listener;
    session::SessionRecorder m_recorder;
    QTimer m_keptShown; // how long "Kept" stands
    PitchTrace m_trace;
    TraceModel *m_model;
    QElapsedTimer m_clock;
    pitch::Readout m_readout;
    // The note on show, if any; it stands while m_hold runs.
    std::optional<double> m_shown;
    // What was sung last, in cents from Sa: which target Ctrl+P plays.
    std::optional<double> m_lastSung;
    QTimer m_hold;

    double m_sa = 261.63;
    QString m_saName;
    PictureChooser m_pictureChooser;
    QList<PracticeTarget> m_targets;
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
    QPushButton *m_recordButton;
    QLabel *m_recordingLabel;
    QAction *m_recordAction = nullptr;
    MicrophoneBox *m_microphoneBox;
    QLabel *m_adviceLabel;
    PracticeFigures *m_figures;
    TraceView *m_traceView;
    QComboBox *m_rangeChoice;
    QComboBox *m_measureChoice;
    QPushButton *m_nowButton;
    QLabel *m_soundWords;
    QLabel *m_pictureWords;
    QHBoxLayout *m_choices;
    QHBoxLayout *m_controls;
    QLabel *m_notice;
    QMenu *m_menu;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_now = nullptr;
};
