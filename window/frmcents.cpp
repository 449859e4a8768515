// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/frmcents.h"

#include "calc/description.h"
#include "sa/sadialog.h"
#include "window/answermenu.h"
#include "window/entrytext.h"
#include "window/helppanel.h"
#include "window/helptext.h"
#include "window/images/veltrane.xpm"
#include "window/intervalplayer.h"
#include "window/keypreview.h"
#include "window/questionmark.h"
#include "window/titlebar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

namespace {

// Words as a tooltip shows them: as rich text, which a tooltip wraps at a
// readable width (about 80 characters) at any scale, where a plain line
// runs on to the screen's edge; each of their lines starts a new one.
QString tooltipText(const QString &words)
{
    if (words.isEmpty())
        return {};
    return QStringLiteral("<qt>") +
           words.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</qt>");
}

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
    , Label1(caption(QStringLiteral("Enter Fraction (a/b)"), clientRect(0, 60, 1455, 255), this))
    , Label2(caption(QStringLiteral("Cents"), clientRect(1800, 60, 615, 255), this))
    , txtFrac(new QLineEdit(this))
    , lblAns(new QLabel(this))
    , Image1(new QuestionMark(this))
    , Picture1(new HelpPanel(this))
    , cmdClose(new QPushButton(tr("&Close"), Picture1))
    , m_keyPreview(new KeyPreview(this))
    , m_answerMenu(new AnswerMenu(lblAns, this))
    , m_player(new IntervalPlayer(this))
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

    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));

    txtFrac->setObjectName(QStringLiteral("txtFrac"));
    txtFrac->setGeometry(clientRect(0, 360, 1335, 420));
    txtFrac->setFont(designFont(9.75, true));
    Label1->setBuddy(txtFrac);

    // The answer field keeps dark text on white under any desktop theme.
    lblAns->setObjectName(QStringLiteral("lblAns"));
    lblAns->setGeometry(clientRect(1440, 360, 1455, 375));
    lblAns->setFont(designFont(12, true));
    lblAns->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblAns->setLineWidth(1);
    QPalette answerColours = lblAns->palette();
    answerColours.setColor(QPalette::Window, Qt::white);
    answerColours.setColor(QPalette::WindowText, Qt::black);
    lblAns->setPalette(answerColours);
    lblAns->setAutoFillBackground(true);
    lblAns->setFocusPolicy(Qt::NoFocus);
    Label2->setBuddy(lblAns);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(clientRect(2640, 0, 270, 270));
    Image1->setAccessibleName(tr("Help"));
    Image1->setToolTip(tr("Help (F1)"));

    // The help panel lies below the compact client area; only the window's
    // size uncovers it.
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(clientRect(120, 960, 6375, 3255));
    Picture1->setFont(designFont(9.75, true));
    Picture1->setAccessibleName(tr("Help"));

    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twipsRect(5400, 0, 855, 255));
    cmdClose->setAutoDefault(true); // Enter clicks it when it has the focus, as Space does

    setTabOrder(txtFrac, Picture1);
    setTabOrder(Picture1, cmdClose);
    panelTakesFocus(false);

    // The preview sees a key before the entry box's own key-down does.
    connect(m_keyPreview, &KeyPreview::keyDown, this, &FrmCents::frmCentsKeyDown);
    txtFrac->installEventFilter(this);
    connect(txtFrac, &QLineEdit::textChanged, this, &FrmCents::txtFracChange);
    connect(Image1, &QAbstractButton::clicked, this, &FrmCents::image1Click);
    connect(cmdClose, &QAbstractButton::clicked, this, &FrmCents::cmdCloseClick);
    connect(m_answerMenu, &AnswerMenu::playTriggered, this, [this] { play(false); });
    connect(m_answerMenu, &AnswerMenu::playAgainstEqualTemperamentTriggered, this,
            [this] { play(true); });
    connect(m_answerMenu, &AnswerMenu::setSaTriggered, this, &FrmCents::setSa);
    connect(m_player, &IntervalPlayer::failed, this, &FrmCents::soundFailed);
}

void FrmCents::load()
{
    show();
    txtFrac->setFocus();
}

QSize FrmCents::compactSize() { return clientSize(3030.0f, 1215.0f) + QSize(0, captionHeight()); }

QSize FrmCents::expandedSize() const
{
    const float panelWidth = static_cast<float>(Picture1->width() * kTwipsPerPixel);
    const QSize designed = clientSize(panelWidth + 200.0f, 4500.0f) + QSize(0, captionHeight());
    // The designed size leaves the panel's right and bottom edges a few
    // pixels outside the window (its nominal frame is not the real one): the
    // window grows to hold the panel whole, with the margin it has on the left.
    const QRect panel = Picture1->geometry();
    const int margin = panel.left();
    return designed.expandedTo(QSize(panel.right() + 1 + margin, panel.bottom() + 1 + margin));
}

bool FrmCents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFrac && event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (key.matches(QKeySequence::Paste))
            tellWhereAPasteIsCut();
        txtFracKeyDown(key);
    }
    // Nothing is swallowed: every key goes on to the control's own handling.
    return false;
}

void FrmCents::frmCentsKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+P reaches the window only while Play cannot take it: it says why.
    if (key == Qt::Key_P && modifiers == Qt::ControlModifier) {
        play(false);
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
        txtFrac->clear(); // a text change, so the answer goes too
        m_lastAnswered.reset();
        m_answeredBefore.reset();
        break;
    case Qt::Key_F1:
        image1Click();
        break;
    default:
        break;
    }
}

void FrmCents::txtFracKeyDown(const QKeyEvent &event)
{
    // Return and the keypad's Enter, with any modifiers.
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return;
    showAnswer(calc::describeEntry(calcText(txtFrac->text())));
}

void FrmCents::tellWhereAPasteIsCut()
{
    const qsizetype kept = txtFrac->text().size() - txtFrac->selectedText().size();
    const qsizetype pasted = QGuiApplication::clipboard()->text().size();
    const qsizetype cut = kept + pasted - txtFrac->maxLength();
    if (cut <= 0)
        return;
    // Said once the entry box has taken what fits.
    QMetaObject::invokeMethod(
        this,
        [this, cut] {
            const QString notice =
                tr("The pasted text was cut to the entry's %1 characters: its last %2 were left "
                   "out")
                    .arg(txtFrac->maxLength())
                    .arg(cut);
            txtFrac->setToolTip(notice);
            txtFrac->setAccessibleDescription(notice);
            QToolTip::showText(txtFrac->mapToGlobal(QPoint(0, txtFrac->height())), notice, txtFrac);
        },
        Qt::QueuedConnection);
}

void FrmCents::txtFracChange()
{
    txtFrac->setToolTip({}); // a notice on a paste is about the text before this edit
    txtFrac->setAccessibleDescription({});
    clearAnswer();
    m_player->stop();
}

AnswerWords FrmCents::wordsOn(const calc::Description &description,
                              const std::optional<calc::Description> &last)
{
    return AnswerWords::of(description,
                           {m_player->sa(), m_player->reference(), last ? &*last : nullptr});
}

void FrmCents::showAnswer(const calc::Description &description)
{
    hideWords(); // they speak of what was on display before
    m_words = wordsOn(description, m_lastAnswered);
    if (description.answer) {
        m_answeredBefore = std::move(m_lastAnswered);
        m_lastAnswered = description;
    }
    if (!description.answer) {
        // The field is left as it is (the edit that led to this text cleared
        // it); only the words say why there is no answer.
        showWords();
        popUpWords(m_words.text());
        return;
    }
    m_answer = description.answer;
    lblAns->setText(QString::fromStdString(m_answer->text));
    offerPlays();
    showWords();
}

void FrmCents::offerPlays()
{
    const IntervalPlayer::Offer offer = m_player->offer(*m_answer);
    m_answerMenu->setAnswered(true, offer.play, offer.againstEqualTemperament);
    m_words.sound = offer.words;
}

void FrmCents::clearAnswer()
{
    m_answer.reset();
    m_words = {};
    lblAns->clear();
    m_answerMenu->setAnswered(false, false, false);
    showWords();
    hideWords(); // they speak of the answer that has gone
}

void FrmCents::hideWords()
{
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

void FrmCents::showWords()
{
    const QString words = m_words.text();
    lblAns->setToolTip(tooltipText(words));
    lblAns->setAccessibleDescription(words);
    m_answerMenu->setDetails(m_words.details());
}

void FrmCents::play(bool againstEqualTemperament)
{
    // Ctrl+P on an entry not yet answered answers it first, as Enter would,
    // or says why it cannot.
    if (!m_answer)
        showAnswer(calc::describeEntry(calcText(txtFrac->text())));
    if (!m_answer)
        return;
    if (againstEqualTemperament)
        m_player->playAgainstEqualTemperament(*m_answer);
    else
        m_player->play(*m_answer);
}

void FrmCents::soundFailed(const QString &message)
{
    if (!m_answer) // the answer went while the sound was tried
        return;
    m_words.sound = message;
    showWords();
    popUpWords(m_words.text());
}

void FrmCents::popUpWords(const QString &words)
{
    QToolTip::showText(lblAns->mapToGlobal(QPoint(0, lblAns->height())), tooltipText(words),
                       lblAns);
}

void FrmCents::setSa()
{
    auto *dialog = new SaDialog(m_player->sa(), m_player->reference(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &SaDialog::soundRequested, m_player, &IntervalPlayer::playSa);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        m_player->stop(); // Sa's check, or a play from the old Sa
        // The keyboard comes back to where it was in the window, with or
        // without a window manager to hand it back.
        activateWindow();
        if (result == QDialog::Accepted)
            useSa(dialog->frequency(), dialog->reference());
    });
    dialog->open();
}

void FrmCents::useSa(double frequency, double reference)
{
    const QString notKept = m_player->setSa(frequency, reference);
    if (m_answer && m_lastAnswered) {
        m_words = wordsOn(*m_lastAnswered, m_answeredBefore); // the pitch from the new Sa
        offerPlays();
        showWords();
    }
    if (notKept.isEmpty())
        return;
    auto *box =
        new QMessageBox(QMessageBox::Warning, windowTitle(), notKept, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this] { activateWindow(); });
    box->open();
}

void FrmCents::image1Click()
{
    setFixedSize(expandedSize());
    keepOnScreen();
    panelTakesFocus(true);
    Picture1->clear();
    for (const QString &line : helpLines())
        Picture1->printLine(line);
}

void FrmCents::cmdCloseClick()
{
    // The keyboard goes where the user can see it: a focus on the panel or
    // its button would be left outside the window.
    if (Picture1->isAncestorOf(focusWidget()) || focusWidget() == Picture1)
        txtFrac->setFocus(Qt::OtherFocusReason);
    panelTakesFocus(false);
    setFixedSize(compactSize());
    // Back to where the user had it, unless they moved it since.
    if (m_placeBeforeHelp && pos() == m_placeOfHelp)
        move(*m_placeBeforeHelp);
    m_placeBeforeHelp.reset();
}

void FrmCents::keepOnScreen()
{
    if (!screen())
        return;
    const QRect available = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // The least move that brings the frame within the screen's free area:
    // right and bottom first, then left and top, which win on a screen too
    // small for the whole window.
    QPoint shift(std::min(0, available.right() - frame.right()),
                 std::min(0, available.bottom() - frame.bottom()));
    shift.rx() = std::max(shift.x(), available.left() - frame.left());
    shift.ry() = std::max(shift.y(), available.top() - frame.top());
    if (shift.isNull() || m_placeBeforeHelp)
        return;
    m_placeBeforeHelp = pos();
    move(pos() + shift);
    m_placeOfHelp = pos();
}

void FrmCents::panelTakesFocus(bool inView)
{
    // Tab reaches the panel and its button only while they are in view. A
    // click on the panel's text leaves the keyboard where it was.
    Picture1->setFocusPolicy(inView ? Qt::TabFocus : Qt::NoFocus);
    cmdClose->setFocusPolicy(inView ? Qt::StrongFocus : Qt::NoFocus);
}
