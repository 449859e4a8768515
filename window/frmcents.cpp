// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/frmcents.h"

#include "calc/description.h"
#include "drone/drone.h"
#include "drone/dronecontrols.h"
#include "sa/saflow.h"
#include "sa/samodel.h"
#include "window/answermenu.h"
#include "window/answerview.h"
#include "window/helppanel.h"
#include "window/helptext.h"
#include "window/images/veltrane.xpm"
#include "window/keypreview.h"
#include "window/menukey.h"
#include "window/pastenotice.h"
#include "window/practicelink.h"
#include "window/questionmark.h"
#include "window/swaraslink.h"
#include "window/titlebar.h"
#include "words/entrytext.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The layout is designed in twips, 1/1440 inch; at 96 dpi, 15 make a logical
// pixel. Qt's high-DPI scaling takes logical pixels on from there.
constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }
QRect twipsRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

// Outer sizes include a frame; the window manager's frame differs between
// desktops, so a nominal 120 x 405 twips stands for it and the client area
// gets the rest.
constexpr float kFrameWidth = 120.0f;
constexpr float kFrameHeight = 405.0f;
QSize clientSize(float outerWidth, float outerHeight)
{
    return {qRound((outerWidth - kFrameWidth) / kTwipsPerPixel),
            qRound((outerHeight - kFrameHeight) / kTwipsPerPixel)};
}

// "MS Sans Serif" is the design's face; Linux desktops rarely have it, so a
// narrow face of the same size follows (installed with the program). The
// layout is tight: "Enter Fraction (a/b)" must fit 97 pixels and the widest
// help line the panel's 425; plain DejaVu Sans is too wide for both.
QFont designFont(qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// On Wayland the window draws its own caption (see TitleBar), and the
// controls sit below it.
bool ownCaption() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
int captionHeight() { return ownCaption() ? TitleBar::kHeight : 0; }

// A control's place in the client area, below the caption where the window
// draws its own.
QRect clientRect(int left, int top, int width, int height)
{
    return twipsRect(left, top, width, height).translated(0, captionHeight());
}

QLabel *caption(const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(designFont(8, false));
    return label;
}

} // namespace

FrmCents::FrmCents(QWidget *parent)
    : QWidget(parent)
    , m_entryCaption(
          caption(QStringLiteral("Enter Fraction (a/b)"), clientRect(0, 60, 1455, 255), this))
    , m_answerCaption(caption(QStringLiteral("Cents"), clientRect(1800, 60, 615, 255), this))
    , m_entry(new QLineEdit(this))
    , m_answerField(new QLabel(this))
    , m_helpButton(new QuestionMark(this))
    , m_helpPanel(new HelpPanel(this))
    , m_closeHelp(new QPushButton(tr("&Close"), m_helpPanel))
    , m_keyPreview(new KeyPreview(this))
    , m_sa(new SaModel(this))
    , m_answerMenu(new AnswerMenu(m_answerField, this))
    , m_answer(new AnswerView(m_answerField, m_answerMenu, m_sa, this))
    , m_menuKey(new MenuKey(this, m_answerMenu))
    , m_saFlow(new SaFlow(m_sa, this))
    , m_drone(new Drone(m_sa, this))
    , m_practice(new PracticeLink(m_sa, m_drone, this))
    , m_swaras(new SwarasLink(m_sa, m_drone, this))
{
    setObjectName(QStringLiteral("frmCents"));
    setWindowTitle(QStringLiteral("Veltrane"));
    // The pictures are compiled in as XPM: reading them needs no image reader,
    // whose plugins would cost start-up time.
    setWindowIcon(QPixmap(veltrane_xpm));
    // A window of fixed size has nothing to maximize. Where the window draws
    // its own caption, the desktop draws none.
    const Qt::WindowFlags withoutMaximize =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    setWindowFlags(Qt::Window | (ownCaption() ? Qt::FramelessWindowHint : withoutMaximize));
    // The client area goes to its place; move() would place the frame there.
    setGeometry(QRect(QPoint(px(1440), px(2835)), compactSize()));
    setFixedSize(compactSize());
    if (ownCaption())
        new TitleBar(this);

    // The controls keep the design's names as their object names, which
    // tests and UI scripts find them by.
    m_entryCaption->setObjectName(QStringLiteral("Label1"));
    m_answerCaption->setObjectName(QStringLiteral("Label2"));

    m_entry->setObjectName(QStringLiteral("txtFrac"));
    m_entry->setGeometry(clientRect(0, 360, 1335, 420));
    m_entry->setFont(designFont(9.75, true));
    m_entryCaption->setBuddy(m_entry);
    new PasteNotice(m_entry);

    // The answer field keeps dark text on white under any desktop theme.
    m_answerField->setObjectName(QStringLiteral("lblAns"));
    m_answerField->setGeometry(clientRect(1440, 360, 1455, 375));
    m_answerField->setFont(designFont(12, true));
    m_answerField->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_answerField->setLineWidth(1);
    QPalette answerColours = m_answerField->palette();
    answerColours.setColor(QPalette::Window, Qt::white);
    answerColours.setColor(QPalette::WindowText, Qt::black);
    m_answerField->setPalette(answerColours);
    m_answerField->setAutoFillBackground(true);
    m_answerField->setFocusPolicy(Qt::NoFocus);
    m_answerCaption->setBuddy(m_answerField);

    m_helpButton->setObjectName(QStringLiteral("Image1"));
    m_helpButton->setGeometry(clientRect(2640, 0, 270, 270));
    m_helpButton->setAccessibleName(tr("Help"));
    m_helpButton->setToolTip(tr("Help (F1)"));

    // The help panel lies below the compact client area; only the window's
    // size uncovers it.
    m_helpPanel->setObjectName(QStringLiteral("Picture1"));
    m_helpPanel->setGeometry(clientRect(120, 960, 6375, 3255));
    m_helpPanel->setFont(designFont(9.75, true));
    m_helpPanel->setAccessibleName(tr("Help"));

    m_closeHelp->setObjectName(QStringLiteral("cmdClose"));
    m_closeHelp->setGeometry(twipsRect(5400, 0, 855, 255));
    m_closeHelp->setAutoDefault(true); // Enter clicks it when it has the focus, as Space does

    setTabOrder(m_entry, m_helpPanel);
    setTabOrder(m_helpPanel, m_closeHelp);
    helpTakesFocus(false);

    // The preview sees a key before the entry box's own key-down does.
    connect(m_keyPreview, &KeyPreview::keyDown, this, &FrmCents::windowKeyDown);
    m_entry->installEventFilter(this);
    connect(m_entry, &QLineEdit::textChanged, this, &FrmCents::entryChanged);
    connect(m_helpButton, &QAbstractButton::clicked, this, &FrmCents::openHelp);
    connect(m_closeHelp, &QAbstractButton::clicked, this, &FrmCents::closeHelp);
    connect(m_answerMenu, &AnswerMenu::playTriggered, this, [this] { play(false); });
    connect(m_answerMenu, &AnswerMenu::playAgainstEqualTemperamentTriggered, this,
            [this] { play(true); });
    connect(m_answerMenu, &AnswerMenu::setSaTriggered, m_saFlow, &SaFlow::open);
    connect(m_answerMenu, &AnswerMenu::showWordsTriggered, this, &FrmCents::showWords);
    connect(m_answerMenu, &AnswerMenu::practiseTriggered, m_practice, &PracticeLink::open);
    connect(m_answerMenu, &AnswerMenu::swarasTriggered, m_swaras, &SwarasLink::open);
    // The answer on display is the target, and none while none is; or the
    // Swaras window's set, when it was chosen since.
    connect(m_swaras, &SwarasLink::practise, m_practice, &PracticeLink::practise);
    connect(m_answer, &AnswerView::answered, m_practice, &PracticeLink::setTarget);
    connect(m_answer, &AnswerView::answerGone, m_practice, &PracticeLink::clearTarget);
    // Sa's check sounds alone.
    connect(m_saFlow, &SaFlow::opening, this, [this] { m_answer->stopSound(); });
    // The drone is the backdrop, not the answer: an edit or Esc leaves it
    // playing, and a Play sounds over it. Its choices are kept with Sa.
    m_answerMenu->addEntry(m_drone->action());
    m_answer->addNotice(m_drone->notice());
    connect(m_drone, &Drone::changed, this,
            [this] { m_answer->setDroneWords(m_drone->words(), !m_drone->isPlaying()); });
    m_saFlow->setControls([drone = m_drone](QDialog *chooser) {
        return new DroneControls(drone, DroneControls::Keeping::WithTheDialog, chooser);
    });
}

void FrmCents::load()
{
    show();
    m_entry->setFocus();
}

void FrmCents::closeEvent(QCloseEvent *event)
{
    // The Practice window goes with the main one, and lets the microphone go;
    // so does the Swaras window; the drone stops.
    m_practice->close();
    m_swaras->close();
    m_drone->setPlaying(false);
    QWidget::closeEvent(event);
}

void FrmCents::changeEvent(QEvent *event)
{
    // A notice on Sa is popped up once the window is active: a tooltip shown
    // before would go as the window takes the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_noticeTold) {
        m_noticeTold = true;
        QMetaObject::invokeMethod(
            m_answer, [answer = m_answer] { answer->tellNotice(); }, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

QSize FrmCents::compactSize() { return clientSize(3030.0f, 1215.0f) + QSize(0, captionHeight()); }

QSize FrmCents::expandedSize() const
{
    const float panelWidth = static_cast<float>(m_helpPanel->width() * kTwipsPerPixel);
    const QSize designed = clientSize(panelWidth + 200.0f, 4500.0f) + QSize(0, captionHeight());
    // The designed size leaves the panel's right and bottom edges a few
    // pixels outside the window (its nominal frame is not the real one): the
    // window grows to hold the panel whole, with the margin it has on the left.
    const QRect panel = m_helpPanel->geometry();
    const int margin = panel.left();
    return designed.expandedTo(QSize(panel.right() + 1 + margin, panel.bottom() + 1 + margin));
}

bool FrmCents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entry && event->type() == QEvent::KeyPress)
        entryKeyDown(*static_cast<QKeyEvent *>(event));
    // Nothing is swallowed: every key goes on to the control's own handling.
    return false;
}

void FrmCents::windowKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+P reaches the window only while Play cannot take it: it says why.
    if (key == Qt::Key_P && modifiers == Qt::ControlModifier) {
        play(false);
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
        m_entry->clear(); // a text change, so the answer goes too
        m_answer->forgetLastAnswers();
        break;
    case Qt::Key_F1:
        openHelp();
        break;
    default:
        break;
    }
}

void FrmCents::entryKeyDown(const QKeyEvent &event)
{
    // Return and the keypad's Enter, with any modifiers.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        answerEntry();
    // The entry box takes Ctrl+C for its own copy, which copies nothing
    // without a selection: then it copies the answer, as elsewhere in the
    // window.
    if (event.matches(QKeySequence::Copy) && !m_entry->hasSelectedText())
        m_answerMenu->copy();
}

void FrmCents::entryChanged() { m_answer->clear(); }

void FrmCents::answerEntry() { m_answer->show(calc::describeEntry(calcText(m_entry->text()))); }

void FrmCents::play(bool againstEqualTemperament)
{
    // Ctrl+P on an entry not yet answered answers it first, as Enter would,
    // or says why it cannot.
    if (!m_answer->hasAnswer())
        answerEntry();
    m_answer->play(againstEqualTemperament);
}

void FrmCents::showWords()
{
    // On an entry not yet answered, the words of its answer, as Enter gives.
    if (!m_answer->hasAnswer())
        answerEntry();
    m_answer->showWordsNow();
}

void FrmCents::openHelp()
{
    setFixedSize(expandedSize());
    m_screenFit.fit(*this);
    helpTakesFocus(true);
    m_helpPanel->clear();
    for (const QString &line : helpLines())
        m_helpPanel->printLine(line);
}

void FrmCents::closeHelp()
{
    // The keyboard goes where the user can see it: a focus on the panel or
    // its button would be left outside the window.
    if (m_helpPanel->isAncestorOf(focusWidget()) || focusWidget() == m_helpPanel)
        m_entry->setFocus(Qt::OtherFocusReason);
    helpTakesFocus(false);
    setFixedSize(compactSize());
    m_screenFit.restore(*this);
}

void FrmCents::helpTakesFocus(bool inView)
{
    // Tab reaches the panel and its button only while they are in view. A
    // click on the panel's text leaves the keyboard where it was.
    m_helpPanel->setFocusPolicy(inView ? Qt::TabFocus : Qt::NoFocus);
    m_closeHelp->setFocusPolicy(inView ? Qt::StrongFocus : Qt::NoFocus);
}
