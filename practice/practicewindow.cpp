// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/practicewindow.h"

#include "picture/pictureexport.h"
#include "picture/tracepicture.h"
#include "practice/levelmeter.h"
#include "practice/microphonebox.h"
#include "practice/practicefigures.h"
#include "practice/practicesettings.h"
#include "practice/sessionreview.h"
#include "practice/traceview.h"
#include "review/sessiondialog.h"
#include "review/summarytable.h"
#include "sa/pitch.h"
#include "session/sessionfolder.h"
#include "settings/usersettings.h"
#include "sound/streamoutput.h"
#include "trace/tracemodel.h"
#include "words/clockwords.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace {

// How long the readout stands when no sound comes at all; the listener tells
// a server that stops sending for longer.
constexpr int kStallMs = 600;
// The window's size and place, as saveGeometry writes them. restorePlace reads this once, and
// keepPlace writes it when the window closes.
const QString kPlaceKey = QStringLiteral("Practice/geometry");
// The server's name for the chosen microphone. The key is absent when the server's default is
// wanted, because chooseMicrophone removes it then.
const QString kMicrophoneKey = QStringLiteral("Practice/microphone");
// Left and Right go this far back and on through the session: a fifth of
// what the trace shows.
constexpr double kScrollStep = TraceModel::kSeconds / 5.0;
// Ctrl+Left and Ctrl+Right play a kept session from this far back or on.
constexpr double kSeekStep = 5.0;

// How long "Kept: …" stands after a session ends.
constexpr int kKeptShownMs = 8000;

// A tint of `tint` over the window's own background, so that the text keeps
// its contrast in a light theme and a dark one.
QPalette tinted(QPalette colours, const QColor &tint)
{
    // The background is mixed towards the tint, more strongly on a dark one. On white, with a mix
    // of 0.25 and a tint of (220, 30, 30), red stays near 0.97 while green and blue fall to about
    // 0.78.
    QColor background = colours.color(QPalette::Window);
    const float mix = background.lightness() < 128 ? 0.45f : 0.25f;
    background = QColor::fromRgbF(background.redF() * (1 - mix) + tint.redF() * mix,
                                  background.greenF() * (1 - mix) + tint.greenF() * mix,
                                  background.blueF() * (1 - mix) + tint.blueF() * mix);
    colours.setColor(QPalette::Window, background);
    return colours;
}

// Recording is told apart from listening (tinted red) by a red of its own,
// solid, with white text: 7:1 whatever the theme around it.
QPalette recordingColours(QPalette colours)
{
    // The label's background and the button's face both take the red, and both their texts take
    // white, so one palette serves m_recordingLabel and m_recordButton alike.
    const QColor red(176, 0, 0);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        colours.setColor(role, red);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(role, Qt::white);
    return colours;
}

// Gives one message for each ListenFailure. The empty text after the switch is reached only by a
// value outside the four.
QString failureWords(ListenFailure failure)
{
    switch (failure) {
    case ListenFailure::NoServer:
        return PracticeWindow::tr("Not listening: no sound server found. Check that a sound server "
                                  "(PipeWire or PulseAudio) runs for this desktop session; "
                                  "listening starts as soon as one answers.");
    case ListenFailure::NoMicrophone:
        return PracticeWindow::tr("Not listening: no microphone found (what the speakers play is "
                                  "no microphone: it would hear this computer, not you). Connect "
                                  "one, or turn it on in the desktop's sound settings; listening "
                                  "starts as soon as there is one.");
    case ListenFailure::NoAnswer:
        return PracticeWindow::tr("Not listening: the sound server does not answer. Trying again.");
    case ListenFailure::CutOff:
        return PracticeWindow::tr("Not listening: the sound server went away. Listening resumes "
                                  "when it is back.");
    }
    return {};
}

} // namespace

// The recorder's callback hands each session's HeardCopy to the listener, whose worker then writes
// the sound it takes into whatever copy it was last given.
PracticeWindow::PracticeWindow(PitchListener::MakeInput makeInput, const PlayedSound *played,
                               QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_listener(std::move(makeInput), played)
    , m_recorder(
          [this](std::shared_ptr<session::HeardCopy> copy) { m_listener.copyTo(std::move(copy)); })
    , m_model(new TraceModel(m_trace, this))
    , m_review(new SessionReview(this))
{
    setObjectName(QStringLiteral("practiceWindow"));
    setWindowTitle(tr("Veltrane Practice"));
    // Closing only hides the window, so the object and its listener live on and it can be shown
    // again. closeEvent clears the trace instead.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("listeningState"));
    m_stateLabel->setWordWrap(true);
    m_stateLabel->setAutoFillBackground(true);
    m_stateLabel->setMargin(fontMetrics().height() / 3);
    // The label takes rich text for setState's red dot, so every text put here is HTML-escaped
    // first.
    m_stateLabel->setTextFormat(Qt::RichText);
    QFont stateFont = m_stateLabel->font();
    // Only a font set in points is enlarged; a font set in pixels keeps its size.
    if (stateFont.pointSizeF() > 0)
        stateFont.setPointSizeF(stateFont.pointSizeF() * 1.25);
    m_stateLabel->setFont(stateFont);
    m_meter = new LevelMeter(this);
    m_meter->setObjectName(QStringLiteral("inputLevel"));
    m_microphoneBox = new MicrophoneBox(this);
    m_microphoneBox->setObjectName(QStringLiteral("microphone"));
    connect(m_microphoneBox, &MicrophoneBox::chosenByHand, this, &PracticeWindow::chooseMicrophone);
    m_adviceLabel = new QLabel(this);
    m_adviceLabel->setObjectName(QStringLiteral("listeningAdvice"));
    m_adviceLabel->setWordWrap(true);
    m_adviceLabel->hide();
    m_pauseButton = new QPushButton(this);
    m_pauseButton->setObjectName(QStringLiteral("pauseButton"));
    // The button flips the pause. Its text, Listen or Pause, is set by setState.
    connect(m_pauseButton, &QPushButton::clicked, this, [this] { setPaused(!m_paused); });
    m_recordButton = new QPushButton(tr("Record"), this);
    m_recordButton->setObjectName(QStringLiteral("recordButton"));
    m_recordButton->setCheckable(true);
    m_recordButton->setToolTip(
        tr("Keeps the sound and the readings from now on, until pressed again (Ctrl+R)"));
    // clicked carries the button's new checked state, which setRecording takes as on or off.
    connect(m_recordButton, &QPushButton::clicked, this, &PracticeWindow::setRecording);
    m_recordingLabel = new QLabel(this);
    m_recordingLabel->setObjectName(QStringLiteral("recordingState"));
    m_recordingLabel->setWordWrap(true);
    m_recordingLabel->setTextFormat(Qt::RichText);
    m_recordingLabel->setAutoFillBackground(true);
    m_recordingLabel->setMargin(fontMetrics().height() / 3);
    m_recordingLabel->hide();

    m_figures = new PracticeFigures(this);
    m_traceView = new TraceView(m_model, this);
    m_traceView->setObjectName(QStringLiteral("pitchTrace"));
    m_soundWords = new QLabel(this);
    m_soundWords->setObjectName(QStringLiteral("soundWords"));
    m_soundWords->setWordWrap(true);
    m_soundWords->hide();
    m_pictureWords = new QLabel(this);
    m_pictureWords->setObjectName(QStringLiteral("pictureWords"));
    m_pictureWords->setWordWrap(true);
    m_pictureWords->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pictureWords->hide();
    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    m_notice->hide();

    // Looking back at a kept session, in place of the listening controls.
    m_sessionBar = new QWidget(this);
    m_sessionLabel = new QLabel(m_sessionBar);
    m_sessionLabel->setObjectName(QStringLiteral("sessionShown"));
    m_sessionLabel->setWordWrap(true);
    m_positionLabel = new QLabel(m_sessionBar);
    m_positionLabel->setObjectName(QStringLiteral("sessionPosition"));
    m_playButton = new QPushButton(m_sessionBar);
    m_playButton->setObjectName(QStringLiteral("playSession"));
    m_playButton->setToolTip(tr("Plays the session back, or pauses it (Space); a click on the "
                                "trace plays from there"));
    m_backButton = new QPushButton(tr("Back to &listening"), m_sessionBar);
    m_backButton->setObjectName(QStringLiteral("backToListening"));
    m_backButton->setToolTip(tr("Closes the session and listens again (Esc)"));
    m_sessionNotice = new QLabel(this);
    m_sessionNotice->setObjectName(QStringLiteral("sessionNotice"));
    m_sessionNotice->setWordWrap(true);
    m_sessionNotice->hide();
    auto *sessionRow = new QHBoxLayout(m_sessionBar);
    sessionRow->setContentsMargins(0, 0, 0, 0);
    sessionRow->addWidget(m_sessionLabel, 1);
    sessionRow->addWidget(m_positionLabel);
    sessionRow->addWidget(m_playButton);
    sessionRow->addWidget(m_backButton);
    m_sessionBar->hide();
    m_summary = new SummaryTable(this);
    m_summary->hide();
    connect(m_playButton, &QPushButton::clicked, m_review->playback(), &SessionPlayback::toggle);
    connect(m_backButton, &QPushButton::clicked, this, &PracticeWindow::backToListening);
    connect(m_review->playback(), &SessionPlayback::moved, this, &PracticeWindow::sessionMoved);
    connect(m_review->playback(), &SessionPlayback::playingChanged, this,
            [this](bool playing) { m_playButton->setText(playing ? tr("&Pause") : tr("&Play")); });
    connect(m_review->playback(), &SessionPlayback::told, this, [this](const QString &words) {
        m_sessionNotice->setText(words);
        m_sessionNotice->setVisible(!words.isEmpty());
    });
    // A click on the trace does something only while a session is looked back at: playback jumps
    // to that time and the session's trace follows it.
    connect(m_traceView, &TraceView::clicked, this, [this](double time) {
        if (!isLookingBack())
            return;
        m_review->playback()->seek(time);
        m_review->model()->follow();
    });

    m_listeningBar = new QWidget(this);
    auto *top = new QHBoxLayout(m_listeningBar);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_stateLabel, 1);
    top->addWidget(m_meter);
    top->addWidget(m_microphoneBox);
    top->addWidget(m_recordButton);
    top->addWidget(m_pauseButton);
    m_choices = new QHBoxLayout;
    m_controls = new QHBoxLayout;
    auto *traceRow = new QHBoxLayout;
    traceRow->addWidget(m_traceView, 3);
    traceRow->addWidget(m_summary, 2);
    // Only the trace row stretches (factor 1), so the figures and bars above it keep their height
    // as the window grows.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_listeningBar);
    layout->addWidget(m_recordingLabel);
    layout->addWidget(m_sessionBar);
    layout->addWidget(m_sessionNotice);
    layout->addWidget(m_adviceLabel);
    layout->addWidget(m_figures);
    layout->addLayout(traceRow, 1);
    layout->addLayout(m_choices);
    layout->addWidget(m_soundWords);
    layout->addWidget(m_pictureWords);
    layout->addLayout(m_controls);
    layout->addWidget(m_notice);
    // addChoices fills m_choices, which must exist first. It also makes the Now button, m_now and
    // the zoom actions, which traceMoved below relies on.
    addChoices();

    connect(&m_listener, &PitchListener::heard, this, &PracticeWindow::heard);
    // Each listening() sets the Listening state, which also clears the failure kept, so the next
    // failure is told afresh.
    connect(&m_listener, &PitchListener::listening, this, [this] { setState(State::Listening); });
    connect(&m_listener, &PitchListener::failed, this, &PracticeWindow::failed);
    connect(m_model, &TraceModel::changed, this, &PracticeWindow::traceMoved);
    connect(&m_listener, &PitchListener::level, this, &PracticeWindow::levelHeard);
    connect(&m_listener, &PitchListener::found, this, &PracticeWindow::microphonesFound);
    {
        // The stored microphone, empty when none was chosen, is shown in the box and given to the
        // listener, which uses it from its next start.
        const UserSettings settings;
        m_microphone = settings.value(kMicrophoneKey).toString().toStdString();
    }
    m_microphoneBox->choose(m_microphone);
    m_listener.setMicrophone(m_microphone);
    // While recording, the recorder reports the length so far, and the label shows it in the
    // recording colours.
    connect(&m_recorder, &session::SessionRecorder::recorded, this, [this](double seconds) {
        showRecording(session::recordingWords(seconds), RecordingShown::Recording);
    });
    connect(&m_recorder, &session::SessionRecorder::kept, this, [this](const QString &stem) {
        showRecording(tr("Kept: %1").arg(stem), RecordingShown::Kept);
    });
    connect(&m_recorder, &session::SessionRecorder::failed, this,
            [this](const QString &words) { showRecording(words, RecordingShown::Failed); });
    // "Kept" is the only recording message that takes itself down, after kKeptShownMs.
    m_keptShown.setSingleShot(true);
    connect(&m_keptShown, &QTimer::timeout, m_recordingLabel, &QWidget::hide);
    // The hold is restarted by each batch that shows a pitch. If kStallMs pass with no such batch,
    // showNothing clears the figures.
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, &PracticeWindow::showNothing);
    // The window's clock counts the trace's seconds from here. It runs on through pauses, failures
    // and closing, so trace times only grow.
    m_clock.start();

    // setSa does nothing unless m_sa is positive, so Sa is shown only once one has been given.
    setSa(m_sa, {});
    setTargets({});
    showNothing();
    // The window starts paused; showEvent starts listening when the window appears.
    setState(State::Paused);
    traceMoved();
    // Playing, seeking and going back mean something only with a session open. openSession enables
    // these actions and closeSession disables them again.
    for (QAction *action : m_sessionActions)
        action->setEnabled(false);
    // Room for the trace to be read at arm's length.
    const int line = fontMetrics().height();
    // The window is sized in lines of its font: at 16 px a line, that is 672 by 608 pixels.
    resize(line * 42, line * 38);
}

void PracticeWindow::addChoices()
{
    // The choices, read once as the window is made and kept as the user
    // makes them.
    const PracticeSettings kept = PracticeSettings::load(UserSettings());
    // Any problem with the stored choices is shown under the window; the defaults are in use then.
    tellNotice(kept.notice);
    m_model->setRange(kept.range);
    m_model->setMeasure(kept.measure);

    m_rangeChoice = new QComboBox(this);
    m_rangeChoice->setObjectName(QStringLiteral("saptaksShown"));
    // In the order of SaptakRange and of SwaraMeasure.
    m_rangeChoice->addItems({tr("Madhya"), tr("Mandra and madhya"), tr("Madhya and tar"),
                             tr("Mandra, madhya and tar")});
    // The index is the enum's value, so the items must stay in SaptakRange order.
    m_rangeChoice->setCurrentIndex(static_cast<int>(kept.range));
    m_rangeChoice->setToolTip(tr("The saptaks that the trace spans, whatever is sung"));
    auto *rangeLabel = new QLabel(tr("S&aptaks:"), this);
    rangeLabel->setBuddy(m_rangeChoice);
    // activated fires only on the user's choice, not on setCurrentIndex, so a choice is written
    // only when the user makes it. A session being looked back at takes the same range.
    connect(m_rangeChoice, &QComboBox::activated, this, [this] {
        const auto range = static_cast<SaptakRange>(m_rangeChoice->currentIndex());
        m_model->setRange(range);
        if (isLookingBack())
            m_review->model()->setRange(range);
        UserSettings settings;
        PracticeSettings::save(settings, range);
    });

    m_measureChoice = new QComboBox(this);
    m_measureChoice->setObjectName(QStringLiteral("swarasMeasured"));
    m_measureChoice->addItems({tr("Just"), tr("Equal temperament")});
    m_measureChoice->setCurrentIndex(static_cast<int>(kept.measure));
    m_measureChoice->setToolTip(
        tr("Each swara's offset from its just ratio (Ma from 4/3), or from its step of equal "
           "temperament, as a harmonium is tuned"));
    auto *measureLabel = new QLabel(tr("S&waras measured:"), this);
    measureLabel->setBuddy(m_measureChoice);
    // The measure changes the words as well as the trace, so the session's reading and the live
    // pitch shown are both worded again at once.
    connect(m_measureChoice, &QComboBox::activated, this, [this] {
        const auto measure = static_cast<SwaraMeasure>(m_measureChoice->currentIndex());
        m_model->setMeasure(measure);
        if (isLookingBack()) {
            m_review->model()->setMeasure(measure);
            showSessionReading();
        }
        if (m_shown)
            showPitch(*m_shown);
        UserSettings settings;
        PracticeSettings::save(settings, measure);
    });

    auto *playTarget = new QPushButton(tr("Play ta&rget"), this);
    playTarget->setObjectName(QStringLiteral("playTarget"));
    playTarget->setToolTip(
        tr("Plays the target from Sa, as Play does in the main window (Ctrl+P)"));
    connect(playTarget, &QPushButton::clicked, this, &PracticeWindow::playTarget);
    auto *playSa = new QPushButton(tr("Play &Sa"), this);
    playSa->setObjectName(QStringLiteral("playSa"));
    playSa->setToolTip(tr("Plays Sa alone (Ctrl+Shift+P)"));
    connect(playSa, &QPushButton::clicked, this, &PracticeWindow::playSa);
    m_nowButton = new QPushButton(tr("&Now"), this);
    m_nowButton->setObjectName(QStringLiteral("now"));
    m_nowButton->setToolTip(tr("The trace follows the pitch again (End)"));
    // Now follows whichever trace is shown, the live one or the session's.
    connect(m_nowButton, &QPushButton::clicked, this, [this] { shownModel()->follow(); });

    m_choices->addWidget(rangeLabel);
    m_choices->addWidget(m_rangeChoice);
    m_choices->addSpacing(fontMetrics().height());
    m_choices->addWidget(measureLabel);
    m_choices->addWidget(m_measureChoice);
    m_choices->addStretch(1);
    m_choices->addWidget(playTarget);
    m_choices->addWidget(playSa);
    m_choices->addWidget(m_nowButton);

    // The window's menu (the right button, or the Menu key): every key it
    // knows. Ctrl+P and Ctrl+Shift+P work wherever the focus is in the
    // window; the trace's keys wherever the control in focus leaves them.
    m_menu = new QMenu(this);
    // Ctrl+O, like Ctrl+P, Ctrl+Shift+P, Ctrl+R and Ctrl+E, is added to the window itself so that
    // it works without the menu open. The keys of the other entries are only shown in the menu,
    // and keyPressEvent handles them.
    QAction *openSession = addMenuEntry(tr("Open session\u2026"), QKeySequence(tr("Ctrl+O")),
                                        &PracticeWindow::openSessionDialog);
    openSession->setShortcutContext(Qt::WindowShortcut);
    addAction(openSession);
    QAction *playSession =
        addMenuEntry(tr("Play or pause the session"), QKeySequence(Qt::Key_Space), nullptr);
    connect(playSession, &QAction::triggered, m_review->playback(), &SessionPlayback::toggle);
    QAction *seekBack = addMenuEntry(tr("Play from 5 seconds back"),
                                     QKeySequence(Qt::ControlModifier | Qt::Key_Left), nullptr);
    connect(seekBack, &QAction::triggered, this, [this] { seekBy(-kSeekStep); });
    QAction *seekOn = addMenuEntry(tr("Play from 5 seconds on"),
                                   QKeySequence(Qt::ControlModifier | Qt::Key_Right), nullptr);
    connect(seekOn, &QAction::triggered, this, [this] { seekBy(kSeekStep); });
    QAction *back = addMenuEntry(tr("Back to listening"), {}, &PracticeWindow::backToListening);
    // These entries are enabled only while a session is open.
    m_sessionActions = {playSession, seekBack, seekOn, back};
    m_menu->addSeparator();
    QAction *play = addMenuEntry(tr("Play the target from Sa"), QKeySequence(tr("Ctrl+P")),
                                 &PracticeWindow::playTarget);
    QAction *sa =
        addMenuEntry(tr("Play Sa"), QKeySequence(tr("Ctrl+Shift+P")), &PracticeWindow::playSa);
    // The entry is checkable like the Record button, and setRecording keeps the two checked alike.
    m_recordAction = addMenuEntry(tr("Record"), QKeySequence(tr("Ctrl+R")), nullptr);
    m_recordAction->setCheckable(true);
    connect(m_recordAction, &QAction::triggered, this, &PracticeWindow::setRecording);
    for (QAction *action : {play, sa, m_recordAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    m_menu->addSeparator();
    m_zoomIn = addMenuEntry(tr("Zoom in around the target"), QKeySequence(Qt::Key_Plus), nullptr);
    connect(m_zoomIn, &QAction::triggered, this, [this] { shownModel()->zoomIn(); });
    m_zoomOut = addMenuEntry(tr("Zoom out"), QKeySequence(Qt::Key_Minus), nullptr);
    connect(m_zoomOut, &QAction::triggered, this, [this] { shownModel()->zoomOut(); });
    QAction *backward = addMenuEntry(tr("Back"), QKeySequence(Qt::Key_Left), nullptr);
    connect(backward, &QAction::triggered, this, [this] { shownModel()->scroll(-kScrollStep); });
    QAction *on = addMenuEntry(tr("On"), QKeySequence(Qt::Key_Right), nullptr);
    connect(on, &QAction::triggered, this, [this] { shownModel()->scroll(kScrollStep); });
    QAction *start =
        addMenuEntry(tr("To the start of the session"), QKeySequence(Qt::Key_Home), nullptr);
    connect(start, &QAction::triggered, this, [this] { shownModel()->toStart(); });
    m_now = addMenuEntry(tr("Now"), QKeySequence(Qt::Key_End), nullptr);
    connect(m_now, &QAction::triggered, this, [this] { shownModel()->follow(); });
    m_menu->addSeparator();
    QAction *picture = addMenuEntry(tr("Export picture\u2026"), QKeySequence(tr("Ctrl+E")),
                                    &PracticeWindow::exportPicture);
    picture->setShortcutContext(Qt::WindowShortcut);
    addAction(picture);
    m_menu->addSeparator();
    // Esc is listed for closing, but keyPressEvent first uses it to leave a session that is looked
    // back at.
    QAction *closing = addMenuEntry(tr("Close"), QKeySequence(Qt::Key_Escape), nullptr);
    connect(closing, &QAction::triggered, this, &QWidget::close);
}

QAction *PracticeWindow::addMenuEntry(const QString &text, const QKeySequence &key,
                                      void (PracticeWindow::*slot)())
{
    // An empty key sets no shortcut. A null slot leaves the caller to connect the action itself,
    // as for entries that take an argument or act on another object.
    QAction *action = m_menu->addAction(text);
    if (!key.isEmpty())
        action->setShortcut(key);
    if (slot != nullptr)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

PracticeWindow::~PracticeWindow()
{
    // The recording and the listening both end before the window's members go.
    m_recorder.stopNow();
    m_listener.stop();
    // The view lets the session's trace go before the review does.
    m_traceView->setModel(m_model);
}

void PracticeWindow::setSa(double frequency, const QString &name)
{
    // Zero, negative and NaN frequencies are all rejected, since NaN fails every comparison.
    if (!(frequency > 0.0))
        return;
    m_sa = frequency;
    m_saName = name;
    // Sa is kept for when listening resumes. While a session is looked back at, the figures show
    // that session's Sa and are left as they are.
    if (isLookingBack())
        return;
    m_figures->setSa(name);
    m_model->setSa(frequency);
    if (m_shown)
        showPitch(*m_shown);
}

void PracticeWindow::setTargets(const QList<PracticeTarget> &targets)
{
    m_targets.clear();
    for (const PracticeTarget &target : targets) {
        // A target whose cents are NaN or infinite is dropped, so it is neither drawn nor offered
        // to Play target.
        if (std::isfinite(target.cents))
            m_targets.append(target);
    }
    // The live trace takes the targets even while a session is looked back at; the figures take
    // them only while listening.
    m_model->setTargets(m_targets);
    if (isLookingBack())
        return;
    m_figures->setTarget(targetWords(m_targets));
    if (m_shown)
        showPitch(*m_shown);
    else
        showNothing();
}

void PracticeWindow::setSessionOutput(std::unique_ptr<StreamOutput> output)
{
    m_review->playback()->setOutput(std::move(output));
}

void PracticeWindow::addControls(QWidget *controls) { m_controls->addWidget(controls); }

void PracticeWindow::tellSound(const QString &words)
{
    m_soundWords->setText(words);
    m_soundWords->setVisible(!words.isEmpty());
}

void PracticeWindow::playTarget()
{
    // Plays the target nearest the pitch last sung, or the one nearest Sa (0 cents) when nothing
    // has been sung since the window last closed.
    const std::optional<PracticeTarget> target = nearestTarget(m_lastSung.value_or(0.0), m_targets);
    if (!target) {
        tellSound(tr("No target to play: type an interval in the main window and press Enter"));
        return;
    }
    tellSound({});
    emit playTargetAsked(*target);
}

void PracticeWindow::playSa()
{
    tellSound({});
    emit playSaAsked();
}

void PracticeWindow::traceMoved()
{
    const TraceModel *model = shownModel();
    // Now is offered only while the trace does not follow, and Zoom out only while the trace is
    // zoomed in.
    m_nowButton->setEnabled(!model->isFollowing());
    m_now->setEnabled(!model->isFollowing());
    m_zoomIn->setEnabled(model->canZoomIn());
    m_zoomOut->setEnabled(model->isZoomed());
}

TraceModel *PracticeWindow::shownModel() const
{
    return isLookingBack() ? m_review->model() : m_model;
}

void PracticeWindow::exportPicture()
{
    // A new name each time, in the user's pictures folder, as a camera names
    // its photos.
    const QDateTime now = QDateTime::currentDateTime();
    // The suggested name carries the moment to the second, in the user's pictures folder.
    const QString suggested =
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
        QStringLiteral("/veltrane-%1.png").arg(now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    // When m_pictureChooser is set, it takes the place of the file dialog and gets the same
    // suggestion.
    const QString chosen =
        m_pictureChooser ? m_pictureChooser(this, suggested)
                         : QFileDialog::getSaveFileName(this, tr("Export picture"), suggested,
                                                        tr("PNG, with SVG beside it (*.png)"));
    if (chosen.isEmpty())
        return;
    // What the trace shows, at its size on screen, at twice the pixels for a
    // print: a kept session's dated when it was kept.
    const QString caption =
        isLookingBack()
            ? TracePicture::caption(m_review->saved().sa, m_review->saved().started,
                                    m_review->saved().stem)
            : TracePicture::caption(m_saName.isEmpty()
                                        ? QString::number(m_sa, 'f', 2) + QStringLiteral(" Hz")
                                        : m_saName,
                                    now);
    // The live caption names Sa by its name, or by its frequency to two decimals when it has none:
    // 138.591 gives "138.59 Hz".
    TracePicture picture(*shownModel(), caption);
    picture.setTextSize(QFontInfo(m_traceView->font()).pixelSize());
    picture.setTraceSize(m_traceView->size());
    // The picture is written at twice the view's pixels. done.words is shown, selectable, and
    // given to a screen reader.
    const PictureExport done = PictureExport::write(picture, chosen, 2.0);
    m_pictureWords->setText(done.words);
    m_pictureWords->setAccessibleName(done.words);
    m_pictureWords->show();
}

bool PracticeWindow::isListening() const { return m_listener.isOn(); }

bool PracticeWindow::isLookingBack() const { return m_review->isOpen(); }

void PracticeWindow::openSessionDialog()
{
    // Window-modal: the window takes no keys while it is open.
    auto *dialog = new SessionDialog(session::sessionFolder(), this);
    // The dialog deletes itself when closed. open() returns at once, and the session is opened
    // only when the dialog is accepted.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // A dialog accepted with nothing chosen opens nothing.
        if (const std::optional<session::SavedSession> saved = dialog->chosen())
            openSession(*saved);
    });
    dialog->open();
}

void PracticeWindow::openSession(const session::SavedSession &saved)
{
    // Whether a session was already open; the listener is stopped only when none was.
    const bool was = isLookingBack();
    // Looking back ends a recording, as pausing does: what was kept is what
    // may be opened.
    endRecording();
    // The view lets the session open before go first.
    m_traceView->setModel(m_model);
    m_sessionNotice->hide();
    // A session that cannot be opened leaves things as they were. The view goes back to the open
    // session's trace, if there was one, and the reason is shown.
    if (const std::optional<QString> why = m_review->open(saved)) {
        if (was)
            m_traceView->setModel(m_review->model());
        m_sessionNotice->setText(
            tr("The session of %1 could not be opened: %2.").arg(saved.startedWords(), *why));
        m_sessionNotice->show();
        return;
    }
    if (!was) {
        // Listening pauses, and the microphone is let go, while the
        // session is looked back at.
        m_listener.stop();
        showNothing();
        setState(State::Paused);
    }
    TraceModel *model = m_review->model();
    // The session's trace takes the live range and measure, so it is drawn as the live one was.
    model->setRange(m_model->range());
    model->setMeasure(m_model->measure());
    // Scrolling and zooming the session's trace then update the Now and zoom controls, as the live
    // trace's changes do.
    connect(model, &TraceModel::changed, this, &PracticeWindow::traceMoved);
    m_traceView->setModel(model);
    m_summary->showSummary(m_review->summary());
    m_sessionLabel->setText(tr("Session of %1 (%2, Sa %3)")
                                .arg(saved.startedWords(), saved.lengthWords(),
                                     saved.sa.isEmpty() ? tr("unknown") : saved.sa));
    m_sessionLabel->setAccessibleName(m_sessionLabel->text());
    // What the file tells, before what its recording told as it was loaded.
    QStringList notices{m_review->file().notice()};
    // The notice can be visible here only if the playback told something while the session opened,
    // since it was hidden before.
    if (!m_sessionNotice->isHidden())
        notices.append(m_sessionNotice->text());
    notices.removeAll(QString());
    m_sessionNotice->setText(notices.join(QLatin1Char(' ')));
    m_sessionNotice->setVisible(!notices.isEmpty());
    m_figures->setTarget(targetWords(m_review->targets()));
    // Zero stands for no Sa shown yet, so the first reading with a nonzero Sa sets the Sa figure.
    m_sessionSa = 0.0f;
    m_playButton->setText(tr("&Play"));
    m_listeningBar->hide();
    m_adviceLabel->hide();
    m_sessionBar->show();
    m_summary->show();
    for (QAction *action : m_sessionActions)
        action->setEnabled(true);
    setWindowTitle(tr("Veltrane Practice: session of %1").arg(saved.startedWords()));
    // Shows the position as the start, with the reading there.
    sessionMoved(0.0);
    traceMoved();
    m_traceView->setFocus();
}

void PracticeWindow::backToListening()
{
    if (!isLookingBack())
        return;
    // setPaused then starts listening again, unless the user had paused or the window is hidden.
    closeSession();
    setPaused(m_paused);
}

void PracticeWindow::closeSession()
{
    if (!isLookingBack())
        return;
    // The view is moved to the live trace before the review lets go of the session's trace.
    m_traceView->setModel(m_model);
    m_review->close();
    m_sessionBar->hide();
    m_sessionNotice->hide();
    m_summary->hide();
    m_listeningBar->show();
    for (QAction *action : m_sessionActions)
        action->setEnabled(false);
    m_figures->setSa(m_saName);
    m_figures->setTarget(targetWords(m_targets));
    showNothing();
    showAdvice();
    traceMoved();
    // The window stays paused until a caller starts listening: backToListening does, while
    // closeEvent does not.
    setState(State::Paused);
}

void PracticeWindow::sessionMoved(double position)
{
    if (!isLookingBack())
        return;
    // Position and length are shown as clock words, with a fuller name for a screen reader.
    const QString words =
        tr("%1 of %2").arg(clockWords(position), clockWords(m_review->playback()->length()));
    m_positionLabel->setText(words);
    m_positionLabel->setAccessibleName(tr("Played at %1").arg(words));
    showSessionReading();
}

void PracticeWindow::showSessionReading()
{
    const session::SessionReading *reading = m_review->reading();
    if (reading == nullptr) {
        m_figures->showNothing();
        return;
    }
    // The Sa figure is worded again only when the session's Sa changes, not at each position.
    if (reading->sa != m_sessionSa) {
        m_sessionSa = reading->sa;
        m_figures->setSa(QString::fromStdString(
            sa::describe(static_cast<double>(reading->sa), sa::kDefaultReference)));
    }
    // A reading with no pitch (0) shows nothing, and so does NaN, since it fails the comparison.
    if (!(reading->shown > 0.0f)) {
        m_figures->showNothing();
        return;
    }
    // The reading is worded with the measure chosen now and the session's own targets, not the
    // live ones.
    const HeardWords words =
        HeardWords::of(static_cast<double>(reading->shown), static_cast<double>(reading->sa),
                       m_model->measure(), m_review->targets());
    if (words.cents.isEmpty()) {
        m_figures->showNothing();
        return;
    }
    m_figures->showHeard(words);
    // A kept reading is shown as a note held, never dimmed.
    m_figures->setMoving(false);
}

void PracticeWindow::seekBy(double seconds)
{
    if (!isLookingBack())
        return;
    SessionPlayback *playback = m_review->playback();
    // Seeks relative to where playback is now; the session's trace then follows the new place.
    playback->seek(playback->position() + seconds);
    m_review->model()->follow();
}

void PracticeWindow::setPaused(bool paused)
{
    m_paused = paused;
    // Pausing, hiding and looking back all stop listening and any recording. m_paused is still
    // stored, so backToListening and showEvent know whether to listen again.
    if (paused || !isVisible() || isLookingBack()) {
        endRecording();
        m_listener.stop();
        showNothing();
        setState(State::Paused);
        return;
    }
    // Listening starts only when stopped, so a second call while listening does nothing. Its
    // listening() signal later turns Starting into Listening.
    if (!m_listener.isOn()) {
        // A new start tells its failures afresh.
        m_failure.reset();
        setState(State::Starting);
        m_listener.start();
    }
}

void PracticeWindow::setRecording(bool on)
{
    // Turning recording on while already recording, or while looking back, starts nothing; the
    // button is then set back to the recorder's state below.
    if (on && !m_recorder.isRecording() && !isLookingBack()) {
        // What is recorded is what is heard: a paused window listens again.
        if (m_paused)
            setPaused(false);
        // The recorder starts only if listening is on. A hidden window does not listen, so
        // recording stays off and the button unchecked.
        if (m_listener.isOn())
            m_recorder.start(session::sessionFolder());
    } else if (!on) {
        m_recorder.stop();
    }
    const bool recording = m_recorder.isRecording();
    // The button and the menu entry show what the recorder does, not what was asked, and their
    // signals are blocked while they are set.
    const QSignalBlocker buttonQuiet(m_recordButton);
    const QSignalBlocker actionQuiet(m_recordAction);
    m_recordButton->setChecked(recording);
    m_recordAction->setChecked(recording);
    // The button turns solid red while recording and takes the window's palette back afterwards.
    m_recordButton->setPalette(recording ? recordingColours(palette()) : palette());
}

void PracticeWindow::endRecording()
{
    // The listener stops with it: no readings are to come.
    m_recorder.stopNow();
    // setRecording(false) also unchecks the button and the menu entry.
    setRecording(false);
}

void PracticeWindow::showRecording(const QString &words, RecordingShown shown)
{
    m_keptShown.stop();
    // The words are escaped because the label takes rich text.
    QString text = words.toHtmlEscaped();
    switch (shown) {
    case RecordingShown::Recording:
        m_recordingLabel->setPalette(recordingColours(palette()));
        text = QStringLiteral("<b>\u25cf %1</b>").arg(text);
        break;
    case RecordingShown::Kept:
        m_recordingLabel->setPalette(palette());
        // Only Kept takes itself down, after kKeptShownMs; a failure stays until the next message.
        m_keptShown.start(kKeptShownMs);
        break;
    case RecordingShown::Failed:
        m_recordingLabel->setPalette(tinted(palette(), QColor(220, 150, 30)));
        break;
    }
    m_recordingLabel->setText(text);
    m_recordingLabel->setAccessibleName(words);
    m_recordingLabel->show();
    m_recordButton->setAccessibleDescription(words);
    // After Kept or Failed, the button and the menu entry are set again from whether the recorder
    // still records.
    if (shown != RecordingShown::Recording)
        setRecording(m_recorder.isRecording());
}

void PracticeWindow::setState(State state, const QString &words)
{
    m_state = state;
    QString text;
    QColor tint;
    QString title;
    switch (state) {
    case State::Listening:
        text = tr("Listening");
        tint = QColor(220, 30, 30);
        title = tr("Veltrane Practice: listening");
        // Listening clears the failure kept, so a later CutOff or NoServer is told as new.
        m_failure.reset();
        break;
    case State::Starting:
        text = tr("Starting to listen\u2026");
        tint = QColor(220, 150, 30);
        title = tr("Veltrane Practice: starting to listen");
        break;
    case State::Failed:
        text = words;
        tint = QColor(220, 150, 30);
        title = tr("Veltrane Practice: not listening");
        break;
    case State::Paused:
        text = tr("Paused: not listening");
        title = tr("Veltrane Practice: paused");
        break;
    }
    // Paused has no tint and takes the window's own palette.
    m_stateLabel->setPalette(tint.isValid() ? tinted(palette(), tint) : palette());
    // Listening is marked as recording is on every device: a red dot.
    m_stateLabel->setText(
        state == State::Listening
            ? QStringLiteral("<b><span style=\"color:#e00000\">\u25cf</span> %1</b>")
                  .arg(text.toHtmlEscaped())
            : text.toHtmlEscaped());
    m_stateLabel->setAccessibleName(text);
    setWindowTitle(title);
    // The pause button offers the opposite of the state: Listen when paused, and Pause otherwise,
    // including while failing or starting.
    m_pauseButton->setText(state == State::Paused ? tr("&Listen") : tr("&Pause"));
}

void PracticeWindow::levelHeard(InputLevel level)
{
    // A level that arrives after the listener stopped is dropped, so the meter stays cleared.
    if (!m_listener.isOn())
        return;
    m_meter->setLevel(level.meanSquare);
    // The advice label is rebuilt only when m_advising gives a different advice.
    const auto advice = m_advising.heard(level.meanSquare, level.drowned);
    if (advice != m_advice) {
        m_advice = advice;
        showAdvice();
    }
}

void PracticeWindow::microphonesFound(const Microphones &microphones)
{
    m_microphoneBox->list(microphones);
    // The one kept is gone: the default is heard meanwhile, and that is said.
    // Plugged in again, it is heard again.
    const bool kept = m_microphone.empty() || microphones.has(m_microphone);
    m_microphoneWord.clear();
    // The server's name for what it records is replaced by its description where the list has one.
    if (!kept && !microphones.recorded.empty()) {
        QString recorded = QString::fromStdString(microphones.recorded);
        for (const Microphones::Microphone &microphone : microphones.all) {
            if (microphone.name == microphones.recorded)
                recorded = QString::fromStdString(microphone.description);
        }
        m_microphoneWord = tr("The microphone chosen (%1) is not connected: listening to %2 "
                              "meanwhile.")
                               .arg(QString::fromStdString(m_microphone), recorded);
    }
    showAdvice();
    // The chosen microphone is back but the server still records another, so listening restarts,
    // and the new start takes the chosen one.
    if (kept && !m_microphone.empty() && !microphones.recorded.empty() &&
        microphones.recorded != m_microphone && m_listener.isOn()) {
        m_listener.stop();
        m_listener.start();
    }
}

void PracticeWindow::chooseMicrophone(const std::string &name)
{
    m_microphone = name;
    m_listener.setMicrophone(name);
    UserSettings settings;
    // An empty name removes the key, so the server's default is used after a restart of the
    // program too.
    if (name.empty())
        settings.remove(kMicrophoneKey);
    else
        settings.setValue(kMicrophoneKey, QString::fromStdString(name));
    settings.sync();
    // A microphone changed while listening takes effect at once, through a stop and a start; while
    // paused, it takes effect at the next start.
    if (m_listener.isOn()) {
        m_listener.stop();
        showNothing();
        setState(State::Starting);
        m_listener.start();
    }
}

void PracticeWindow::showAdvice()
{
    QStringList words;
    // The microphone note comes first, then the level advice; both may show at once.
    if (!m_microphoneWord.isEmpty())
        words.append(m_microphoneWord);
    switch (m_advice) {
    case practice::ListeningAdvice::Advice::TooQuiet:
        words.append(tr("Too quiet: the microphone hears almost nothing. Check that it is not "
                        "muted, and raise its level in the desktop's sound settings."));
        break;
    case practice::ListeningAdvice::Advice::DroneLouder:
        words.append(tr("The drone is louder than your voice here: turn it down, or use "
                        "headphones."));
        break;
    case practice::ListeningAdvice::Advice::None:
        break;
    }
    const QString text = words.join(QLatin1Char(' '));
    // The text is set only when it changes, so unchanged advice does not set the label again.
    if (m_adviceLabel->text() != text) {
        m_adviceLabel->setText(text);
        m_adviceLabel->setAccessibleName(text);
    }
    m_adviceLabel->setVisible(!text.isEmpty());
}

void PracticeWindow::failed(ListenFailure failure)
{
    // Once the server went away, its absence while it restarts is the same
    // story, not a new one.
    if (!(m_failure == ListenFailure::CutOff && failure == ListenFailure::NoServer))
        m_failure = failure;
    // Readings stop with the failure, so the figures are cleared. The words then tell the failure
    // kept, which is still CutOff when a NoServer follows it.
    showNothing();
    setState(State::Failed, failureWords(*m_failure));
}

void PracticeWindow::heard(const QList<pitch::Reading> &readings)
{
    // Readings that come in after a stop, or while a session is open, are dropped.
    if (readings.isEmpty() || !m_listener.isOn() || isLookingBack())
        return;
    // On the window's own clock, which runs on through pauses and breaks,
    // the latest reading is now.
    const double now = static_cast<double>(m_clock.elapsed()) / 1000.0;
    const double latest = readings.back().time;
    for (const pitch::Reading &reading : readings) {
        // Each reading keeps its distance from the latest one: with now at 12.00 and the latest at
        // 3.40, a reading at 3.36 goes in at 11.96.
        const double at = now - (latest - reading.time);
        // Unpitched readings enter the trace as 0, which PitchTrace takes as nothing pitched.
        m_trace.add(at, reading.pitched ? reading.frequency : 0.0);
        m_readout.add(reading);
        // The recorder gets each reading together with the note held after it, and the Sa, measure
        // and targets as they are now.
        m_recorder.heard(reading, m_readout.note(), m_sa, m_model->measure(), m_targets);
    }
    // Only the note held after the whole batch is shown, and the hold gives it kStallMs before the
    // figures are cleared.
    m_shown = m_readout.note();
    if (m_shown) {
        showPitch(*m_shown);
        m_hold.start(kStallMs);
    } else {
        showNothing();
    }
    // The model is told of the change once per batch, not once per reading.
    m_model->traceChanged();
}

void PracticeWindow::showPitch(double frequency)
{
    const HeardWords words = HeardWords::of(frequency, m_sa, m_model->measure(), m_targets);
    if (words.cents.isEmpty()) {
        showNothing();
        return;
    }
    // The cents are kept for Play target, which plays the target nearest them.
    m_lastSung = m_model->centsOf(frequency);
    m_figures->showHeard(words);
    // A pitch that moves (a meend, a taan) is no note held: its figures are
    // dimmed, and a screen reader hears that it moves.
    m_figures->setMoving(m_readout.moving());
}

void PracticeWindow::showNothing()
{
    m_hold.stop();
    m_readout.clear();
    m_shown.reset();
    // The meter and the advice are cleared only when not listening; a silence while listening
    // keeps the level shown, since levels still come.
    if (!m_listener.isOn() || m_state != State::Listening) {
        m_meter->clear();
        m_advising.reset();
        if (m_advice != practice::ListeningAdvice::Advice::None) {
            m_advice = practice::ListeningAdvice::Advice::None;
            showAdvice();
        }
    }
    m_figures->showNothing();
}

void PracticeWindow::showEvent(QShowEvent *event)
{
    // The stored place is put back before the window appears, and only the first time it is shown.
    restorePlace();
    QWidget::showEvent(event);
    // Listening starts when the window is shown, unless the user paused it, it already listens, or
    // a session is open.
    if (!m_paused && !m_listener.isOn() && !isLookingBack()) {
        m_failure.reset();
        setState(State::Starting);
        m_listener.start();
    }
}

void PracticeWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimised, the window is still open: it listens on. Closed or hidden,
    // it lets the microphone go.
    if (!isMinimized()) {
        // Hiding stops everything as pausing does, but m_paused is left as it was, so showing the
        // window again listens unless the user had paused.
        endRecording();
        m_listener.stop();
        showNothing();
        setState(State::Paused);
    }
}

void PracticeWindow::closeEvent(QCloseEvent *event)
{
    endRecording();
    m_listener.stop();
    keepPlace();
    // A session looked back at is closed with the window, which listens
    // again when it opens.
    closeSession();
    // The session ends with the window.
    m_trace.clear();
    // With nothing sung, Play target starts again from Sa.
    m_lastSung.reset();
    m_model->traceChanged();
    QWidget::closeEvent(event);
}

void PracticeWindow::keyPressEvent(QKeyEvent *event)
{
    // The trace's keys come here when the control in focus has no use for
    // them; + and − whether typed with Shift or on the keypad.
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // plain allows Shift, so a + typed as Shift+= still zooms; Ctrl, Alt or Meta with these keys
    // leave them to the base class.
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc first leaves a session that is looked back at, and closes the window only while
        // listening.
        if (isLookingBack())
            backToListening();
        else
            close();
        return;
    case Qt::Key_Space:
        // Space plays or pauses only while a session is open and no modifier is held; otherwise it
        // falls through to the base class.
        if (isLookingBack() && event->modifiers() == Qt::NoModifier) {
            m_review->playback()->toggle();
            return;
        }
        break;
    case Qt::Key_W:
        if (event->modifiers() == Qt::ControlModifier) {
            close();
            return;
        }
        break;
    case Qt::Key_F10:
        if (event->modifiers() == Qt::ShiftModifier) {
            // Shift+F10, like the Menu key, opens the menu at the trace's top-left corner.
            m_menu->popup(m_traceView->mapToGlobal(QPoint(0, 0)));
            return;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (plain) {
            shownModel()->zoomIn();
            return;
        }
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        if (plain) {
            shownModel()->zoomOut();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (plain) {
            shownModel()->scroll(event->key() == Qt::Key_Left ? -kScrollStep : kScrollStep);
            return;
        }
        // Ctrl+Left and Ctrl+Right seek only in a session; while listening they fall through.
        if (event->modifiers() == Qt::ControlModifier && isLookingBack()) {
            seekBy(event->key() == Qt::Key_Left ? -kSeekStep : kSeekStep);
            return;
        }
        break;
    case Qt::Key_Home:
        if (plain) {
            shownModel()->toStart();
            return;
        }
        break;
    case Qt::Key_End:
        if (plain) {
            shownModel()->follow();
            return;
        }
        break;
    default:
        break;
    }
    // Any key not handled here goes to QWidget's own handling.
    QWidget::keyPressEvent(event);
}

void PracticeWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard (the Menu key), at the trace.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? m_traceView->mapToGlobal(QPoint(0, 0))
                          : event->globalPos();
    // The menu opens at the trace's top-left corner when asked from the keyboard, and at the
    // pointer otherwise.
    m_menu->popup(at);
    event->accept();
}

void PracticeWindow::tellNotice(const QString &notice)
{
    if (notice.isEmpty())
        return;
    // Notices pile up one per line, since the stored choices and the stored place may each give
    // one.
    m_notice->setText(m_notice->text().isEmpty() ? notice
                                                 : m_notice->text() + QLatin1Char('\n') + notice);
    m_notice->show();
}

void PracticeWindow::restorePlace()
{
    // The place is tried once per window, so a later show keeps whatever place the window has.
    if (m_placeTried)
        return;
    m_placeTried = true;
    const UserSettings settings;
    const QVariant stored = settings.value(kPlaceKey);
    if (!stored.isValid())
        return;
    const QByteArray place = stored.toByteArray();
    if (restoreGeometry(place)) {
        // The restored place is kept as it would be written back, so keepPlace can tell whether
        // the window moved since.
        m_placeRestored = saveGeometry();
        return;
    }
    tellNotice(tr("The stored size and place of this window (%1 in %2) could not be read: it "
                  "opens at its usual size.")
                   .arg(kPlaceKey, settings.fileName()));
}

void PracticeWindow::keepPlace()
{
    // Written when the window moved or changed size since it opened; a
    // stored value that could not be read was told when the window opened.
    const QByteArray place = saveGeometry();
    // If the place is unchanged since it was restored or last written, nothing is written.
    if (place == m_placeRestored)
        return;
    UserSettings settings;
    settings.setValue(kPlaceKey, place);
    settings.sync();
    m_placeRestored = place;
}
