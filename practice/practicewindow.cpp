// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/practicewindow.h"

#include "practice/heardwords.h"
#include "practice/levelmeter.h"
#include "practice/microphonebox.h"
#include "practice/traceview.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>

namespace {

// How long the readout stands when no sound comes at all; the listener tells
// a server that stops sending for longer.
constexpr int kStallMs = 600;
const QString kPlaceKey = QStringLiteral("Practice/geometry");
const QString kMicrophoneKey = QStringLiteral("Practice/microphone");
const QString kNothing = QStringLiteral("\u2014");

// The user's own settings file, and no file of the organisation's or the
// system's.
class UserSettings : public QSettings
{
public:
    UserSettings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("veltrane"),
                    QStringLiteral("veltrane"))
    {
        setFallbacksEnabled(false);
    }
};

QLabel *figure(const QString &name, double scale, bool bold, QWidget *parent)
{
    auto *label = new QLabel(kNothing, parent);
    label->setAccessibleName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(static_cast<int>(font.pixelSize() * scale));
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Shows a figure, and gives a screen reader the same as its description,
// under the figure's fixed name ("Pitch heard").
void showFigure(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    label->setAccessibleDescription(text);
}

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

PracticeWindow::PracticeWindow(PitchListener::MakeInput makeInput, const PlayedSound *played,
                               QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_listener(std::move(makeInput), played)
{
    setObjectName(QStringLiteral("practiceWindow"));
    setWindowTitle(tr("Veltrane Practice"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("listeningState"));
    m_stateLabel->setWordWrap(true);
    m_stateLabel->setAutoFillBackground(true);
    m_stateLabel->setMargin(fontMetrics().height() / 3);
    m_stateLabel->setTextFormat(Qt::RichText);
    QFont stateFont = m_stateLabel->font();
    if (stateFont.pointSizeF() > 0)
        stateFont.setPointSizeF(stateFont.pointSizeF() * 1.25);
    m_stateLabel->setFont(stateFont);
    m_meter = new LevelMeter(this);
    m_meter->setObjectName(QStringLiteral("inputLevel"));
    m_microphoneBox = new MicrophoneBox(this);
    m_microphoneBox->setObjectName(QStringLiteral("microphone"));
    connect(m_microphoneBox, &MicrophoneBox::chosenByHand, this,
            &PracticeWindow::chooseMicrophone);
    m_adviceLabel = new QLabel(this);
    m_adviceLabel->setObjectName(QStringLiteral("listeningAdvice"));
    m_adviceLabel->setWordWrap(true);
    m_adviceLabel->hide();
    m_pauseButton = new QPushButton(this);
    m_pauseButton->setObjectName(QStringLiteral("pauseButton"));
    connect(m_pauseButton, &QPushButton::clicked, this, [this] { setPaused(!m_paused); });
    m_saLabel = new QLabel(this);
    m_saLabel->setObjectName(QStringLiteral("saLabel"));

    m_heardLabel = figure(tr("Pitch heard"), 2.4, true, this);
    m_heardLabel->setObjectName(QStringLiteral("pitchHeard"));
    m_swaraLabel = figure(tr("Swara heard"), 1.6, true, this);
    m_swaraLabel->setObjectName(QStringLiteral("swaraHeard"));
    m_shrutiLabel = figure(tr("Shruti heard"), 1.0, false, this);
    m_shrutiLabel->setObjectName(QStringLiteral("shrutiHeard"));
    m_hertzLabel = figure(tr("Frequency heard"), 1.0, false, this);
    m_hertzLabel->setObjectName(QStringLiteral("frequencyHeard"));
    m_targetLabel = figure(tr("Target"), 1.0, false, this);
    m_targetLabel->setObjectName(QStringLiteral("target"));
    m_fromTargetLabel = figure(tr("From target"), 1.6, true, this);
    m_fromTargetLabel->setObjectName(QStringLiteral("fromTarget"));
    m_traceView = new TraceView(m_trace, this);
    m_traceView->setObjectName(QStringLiteral("pitchTrace"));
    // The small print keeps its line when empty, so that nothing below moves.
    for (QLabel *label : {m_shrutiLabel, m_hertzLabel})
        label->setMinimumHeight(label->fontMetrics().height());
    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    m_notice->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(m_stateLabel, 1);
    top->addWidget(m_meter);
    top->addWidget(m_microphoneBox);
    top->addWidget(m_pauseButton);
    auto *heard = new QVBoxLayout;
    heard->addWidget(m_heardLabel);
    heard->addWidget(m_swaraLabel);
    heard->addWidget(m_shrutiLabel);
    heard->addWidget(m_hertzLabel);
    auto *target = new QVBoxLayout;
    target->addWidget(m_saLabel);
    target->addWidget(m_targetLabel);
    target->addWidget(m_fromTargetLabel);
    target->addStretch();
    auto *figures = new QHBoxLayout;
    figures->addLayout(heard, 1);
    figures->addLayout(target, 1);
    m_controls = new QHBoxLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_adviceLabel);
    layout->addLayout(figures);
    layout->addWidget(m_traceView, 1);
    layout->addLayout(m_controls);
    layout->addWidget(m_notice);

    connect(&m_listener, &PitchListener::heard, this, &PracticeWindow::heard);
    connect(&m_listener, &PitchListener::listening, this, [this] { setState(State::Listening); });
    connect(&m_listener, &PitchListener::failed, this, &PracticeWindow::failed);
    connect(&m_listener, &PitchListener::level, this, &PracticeWindow::levelHeard);
    connect(&m_listener, &PitchListener::found, this, &PracticeWindow::microphonesFound);
    {
        const UserSettings settings;
        m_microphone = settings.value(kMicrophoneKey).toString().toStdString();
    }
    m_microphoneBox->choose(m_microphone);
    m_listener.setMicrophone(m_microphone);
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, &PracticeWindow::showNothing);
    m_clock.start();

    setSa(m_sa, {});
    showTarget();
    showNothing();
    setState(State::Paused);
    // Room for the trace to be read at arm's length.
    const int line = fontMetrics().height();
    resize(line * 42, line * 36);
}

PracticeWindow::~PracticeWindow() { m_listener.stop(); }

void PracticeWindow::setSa(double frequency, const QString &name)
{
    if (!(frequency > 0.0))
        return;
    m_sa = frequency;
    m_saLabel->setText(name.isEmpty() ? QString() : tr("Sa: %1").arg(name));
    m_traceView->setSa(frequency);
    showTarget();
    if (m_shown)
        showPitch(*m_shown);
}

void PracticeWindow::setTarget(std::optional<double> cents, const QString &name)
{
    m_target = cents && std::isfinite(*cents) ? cents : std::nullopt;
    m_targetName = name;
    m_traceView->setTarget(m_target, name);
    showTarget();
}

void PracticeWindow::showTarget()
{
    if (!m_target) {
        showFigure(m_targetLabel,
                   tr("No target: type an interval in the main window and press Enter"));
        showFigure(m_fromTargetLabel, kNothing);
        return;
    }
    showFigure(
        m_targetLabel,
        tr("Target: %1, %2 cents")
            .arg(m_targetName,
                 QString::number(*m_target, 'f', 2).replace(QLatin1Char('-'), QChar(0x2212))));
    if (m_shown)
        showPitch(*m_shown);
    else
        showFigure(m_fromTargetLabel, kNothing);
}

void PracticeWindow::addControls(QWidget *controls) { m_controls->addWidget(controls); }

bool PracticeWindow::isListening() const { return m_listener.isOn(); }

void PracticeWindow::setPaused(bool paused)
{
    m_paused = paused;
    if (paused || !isVisible()) {
        m_listener.stop();
        showNothing();
        setState(State::Paused);
        return;
    }
    if (!m_listener.isOn()) {
        m_failure.reset();
        setState(State::Starting);
        m_listener.start();
    }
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
    QPalette colours = palette();
    if (tint.isValid()) {
        // A tint of the state's colour over the window's own background, so
        // that the text keeps its contrast in a light theme and a dark one.
        QColor background = colours.color(QPalette::Window);
        const float mix = background.lightness() < 128 ? 0.45f : 0.25f;
        background = QColor::fromRgbF(background.redF() * (1 - mix) + tint.redF() * mix,
                                      background.greenF() * (1 - mix) + tint.greenF() * mix,
                                      background.blueF() * (1 - mix) + tint.blueF() * mix);
        colours.setColor(QPalette::Window, background);
    }
    m_stateLabel->setPalette(colours);
    // Listening is marked as recording is on every device: a red dot.
    m_stateLabel->setText(
        state == State::Listening
            ? QStringLiteral("<b><span style=\"color:#e00000\">\u25cf</span> %1</b>")
                  .arg(text.toHtmlEscaped())
            : text.toHtmlEscaped());
    m_stateLabel->setAccessibleName(text);
    setWindowTitle(title);
    m_pauseButton->setText(state == State::Paused ? tr("&Listen") : tr("&Pause"));
}

void PracticeWindow::levelHeard(InputLevel level)
{
    if (!m_listener.isOn())
        return;
    m_meter->setLevel(level.meanSquare);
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
    if (name.empty())
        settings.remove(kMicrophoneKey);
    else
        settings.setValue(kMicrophoneKey, QString::fromStdString(name));
    settings.sync();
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
    showNothing();
    setState(State::Failed, failureWords(*m_failure));
}

void PracticeWindow::heard(const QList<pitch::Reading> &readings)
{
    if (readings.isEmpty() || !m_listener.isOn())
        return;
    // On the window's own clock, which runs on through pauses and breaks,
    // the latest reading is now.
    const double now = static_cast<double>(m_clock.elapsed()) / 1000.0;
    const double latest = readings.back().time;
    for (const pitch::Reading &reading : readings) {
        const double at = now - (latest - reading.time);
        m_trace.add(at, reading.pitched ? reading.frequency : 0.0);
        m_readout.add(reading);
    }
    m_shown = m_readout.note();
    if (m_shown) {
        showPitch(*m_shown);
        m_hold.start(kStallMs);
    } else {
        showNothing();
    }
    m_traceView->update();
}

void PracticeWindow::showPitch(double frequency)
{
    const double cents = 1200.0 * std::log2(frequency / m_sa);
    if (!std::isfinite(cents)) {
        showNothing();
        return;
    }
    const practice::ShrutiPlace place = practice::nearestShruti(cents);
    showFigure(m_heardLabel,
               tr("%1 cents").arg(QString::fromStdString(practice::signedTenths(cents))));
    showFigure(m_swaraLabel, QString::fromStdString(practice::swaraWords(place)));
    showFigure(m_shrutiLabel, QString::fromStdString(practice::shrutiWords(place)));
    showFigure(m_hertzLabel, QString::fromStdString(practice::hertzWords(frequency)));
    if (m_target)
        showFigure(m_fromTargetLabel,
                   QString::fromStdString(practice::fromTargetWords(
                       practice::fromTarget(cents, *m_target), m_targetName.toStdString())));
    // A pitch that moves (a meend, a taan) is no note held: its figures are
    // dimmed, and a screen reader hears that it moves.
    const bool moving = m_readout.moving();
    for (QLabel *label : {m_heardLabel, m_swaraLabel, m_shrutiLabel, m_hertzLabel})
        label->setForegroundRole(moving ? QPalette::PlaceholderText : QPalette::WindowText);
    m_heardLabel->setAccessibleDescription(moving ? tr("%1, moving").arg(m_heardLabel->text())
                                                  : m_heardLabel->text());
}

void PracticeWindow::showNothing()
{
    m_hold.stop();
    m_readout.clear();
    m_shown.reset();
    if (!m_listener.isOn() || m_state != State::Listening) {
        m_meter->clear();
        m_advising.reset();
        if (m_advice != practice::ListeningAdvice::Advice::None) {
            m_advice = practice::ListeningAdvice::Advice::None;
            showAdvice();
        }
    }
    // The figures say that nothing is heard; the small print beneath them
    // has nothing to add.
    for (QLabel *label : {m_heardLabel, m_swaraLabel, m_fromTargetLabel})
        showFigure(label, kNothing);
    for (QLabel *label : {m_shrutiLabel, m_hertzLabel})
        showFigure(label, {});
}

void PracticeWindow::showEvent(QShowEvent *event)
{
    restorePlace();
    QWidget::showEvent(event);
    if (!m_paused && !m_listener.isOn()) {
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
        m_listener.stop();
        showNothing();
        setState(State::Paused);
    }
}

void PracticeWindow::closeEvent(QCloseEvent *event)
{
    m_listener.stop();
    keepPlace();
    QWidget::closeEvent(event);
}

void PracticeWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PracticeWindow::restorePlace()
{
    if (m_placeTried)
        return;
    m_placeTried = true;
    const UserSettings settings;
    const QVariant stored = settings.value(kPlaceKey);
    if (!stored.isValid())
        return;
    const QByteArray place = stored.toByteArray();
    if (restoreGeometry(place)) {
        m_placeRestored = saveGeometry();
        return;
    }
    m_notice->setText(tr("The stored size and place of this window (%1 in %2) could not be "
                         "read: it opens at its usual size.")
                          .arg(kPlaceKey, settings.fileName()));
    m_notice->show();
}

void PracticeWindow::keepPlace()
{
    // Written when the window moved or changed size since it opened; a
    // stored value that could not be read was told when the window opened.
    const QByteArray place = saveGeometry();
    if (place == m_placeRestored)
        return;
    UserSettings settings;
    settings.setValue(kPlaceKey, place);
    settings.sync();
    m_placeRestored = place;
}
