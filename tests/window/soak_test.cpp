// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// A seeded random soak of the real window: thousands of steps of typing,
// editing keys, Enter and Esc with any modifiers, Tab, F1, Alt+C, clicks and
// pastes of odd text. After every step the window must still make sense:
//  - the answer is empty or exactly the answer of the entry text shown;
//  - after Esc, entry and answer are empty;
//  - the window is at one of its two sizes;
//  - the keyboard focus is on a control that the user can see;
//  - the answer's words never say that Ctrl+P plays it after a play of that
//    answer failed (the fake sound output fails at random, at once or later).
// The seed is printed at the start and in every failure; to repeat a run:
//   VELTRANE_SOAK_SEED=N [VELTRANE_SOAK_STEPS=N] window_soak
#include "calc/cents.h"
#include "sound/player.h"
#include "sound/soundoutput.h"
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "window/frmcents.h"
#include "words/entrytext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

quint32 seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("VELTRANE_SOAK_SEED").toUInt(&ok);
    return ok ? seed : QRandomGenerator::system()->generate();
}

int stepsFromEnvironment()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("VELTRANE_SOAK_STEPS", &ok);
    return ok ? steps : 3000;
}

// A sound output that fails at random: not at all, at once, or a while later.
class FailingOutput : public SoundOutput
{
public:
    struct Log {
        int plays = 0;
        int stops = 0;
        // The newest play failed, and nothing has stopped it or shown a new
        // answer since.
        bool failed = false;
    };

    FailingOutput(Log &log, QRandomGenerator &random)
        : m_log(log)
        , m_random(random)
    {}

    // Keeps the promise of every output: nothing is told after a stop, a
    // newer play, or its end.
    void play(Samples /*samples*/, int /*sampleRate*/, Failed failed) override
    {
        const int play = ++m_log.plays;
        const int stops = m_log.stops;
        m_log.failed = false;
        switch (m_random.bounded(3)) {
        case 0:
            break;
        case 1:
            m_log.failed = true;
            failed(SoundFailure::NoOutput);
            break;
        default:
            QTimer::singleShot(m_random.bounded(300), &m_alive, [this, play, stops, failed] {
                if (play == m_log.plays && stops == m_log.stops) {
                    m_log.failed = true;
                    failed(SoundFailure::CutOff);
                }
            });
        }
    }
    void stop() override
    {
        ++m_log.stops;
        m_log.failed = false;
    }

private:
    Log &m_log;
    QRandomGenerator &m_random;
    QObject m_alive; // a later failure goes with the output
};

} // namespace

class SoakFrmCents : public QObject
{
    Q_OBJECT

private slots:
    void randomUse();

private:
    QString randomText();
    QString oddPaste();
    Qt::KeyboardModifiers randomModifiers();
    // One random step; returns what it did, for the failure message.
    QString step();
    // Empty when the window makes sense, else what is wrong.
    QString check(bool afterEscape) const;

    FailingOutput::Log m_sound; // outlives the window, whose player owns the output
    std::unique_ptr<FrmCents> m_window;
    std::optional<Controls> m_controls;
    ConfigFolder m_config; // Sa is middle C: none of the user's settings are read
    QRandomGenerator m_random;
};

QString SoakFrmCents::randomText()
{
    static const char *const ratios[] = {"3/2", "4/3",  "5/4", "2/3",  "81/80",  "3/2*4/3", "9/8",
                                         "1",   "2",    "0",   "-3/2", ".25",    "2e3",     "1e39",
                                         "5/0", "3//2", "/4",  "7/4x", "1.5e-3", "*",       "/"};
    if (m_random.bounded(3) != 0)
        return QString::fromLatin1(ratios[m_random.bounded(int(std::size(ratios)))]);
    QString junk;
    const int length = m_random.bounded(1, 8);
    for (int i = 0; i < length; ++i)
        junk += QChar(m_random.bounded(0x20, 0x7f));
    return junk;
}

QString SoakFrmCents::oddPaste()
{
    switch (m_random.bounded(6)) {
    case 0: {
        QString chain = QStringLiteral("3/2");
        while (chain.size() < 32767)
            chain += m_random.bounded(2) ? QStringLiteral("*4/3") : QStringLiteral("/9/8");
        return chain.left(32767 + m_random.bounded(-3, 4));
    }
    case 1:
        return QStringLiteral("3/2\n4/3\r\n5/4");
    case 2:
        return QStringLiteral("\t3/2\x01\x1b\x7f*2\x02/3");
    case 3:
        return QStringLiteral("\u0969/\u0968*\u0664/\u0663\uff12");
    case 4:
        return QStringLiteral("\U0001D7D1/2\u00bd\u200f\u202e3");
    default: {
        QString any;
        for (int i = m_random.bounded(1, 20); i > 0; --i)
            any += QChar(char16_t(m_random.bounded(1, 0xd800)));
        return any;
    }
    }
}

Qt::KeyboardModifiers SoakFrmCents::randomModifiers()
{
    Qt::KeyboardModifiers modifiers;
    for (const Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::KeypadModifier})
        if (m_random.bounded(4) == 0)
            modifiers |= modifier;
    return modifiers;
}

QString SoakFrmCents::step()
{
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
    };
    const bool expanded = m_window->size() != FrmCents::compactSize();
    switch (m_random.bounded(13)) {
    case 0:
    case 1:
    case 2: {
        const QString text = randomText();
        QTest::keyClicks(nullptr, text);
        return QStringLiteral("type \"%1\"").arg(text);
    }
    case 3: {
        static const Qt::Key editing[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                          Qt::Key_Right,     Qt::Key_Home,   Qt::Key_End};
        const Qt::Key key = editing[m_random.bounded(int(std::size(editing)))];
        press(key);
        return QStringLiteral("editing key %1").arg(int(key), 0, 16);
    }
    case 4: {
        const Qt::Key keys[] = {Qt::Key_Z, Qt::Key_A, Qt::Key_X};
        const Qt::Key key = keys[m_random.bounded(3)];
        press(key, Qt::ControlModifier);
        return QStringLiteral("Ctrl+%1").arg(QChar(char16_t(key)));
    }
    case 5:
    case 6: {
        const Qt::Key key = m_random.bounded(2) ? Qt::Key_Return : Qt::Key_Enter;
        const Qt::KeyboardModifiers modifiers = randomModifiers();
        m_sound.failed = false; // a new answer gets words of its own
        press(key, modifiers);
        return QStringLiteral("Enter %1 modifiers %2")
            .arg(int(key), 0, 16)
            .arg(modifiers.toInt(), 0, 16);
    }
    case 7: {
        const Qt::KeyboardModifiers modifiers = randomModifiers();
        press(Qt::Key_Escape, modifiers);
        return QStringLiteral("Esc modifiers %1").arg(modifiers.toInt(), 0, 16);
    }
    case 8:
        if (m_random.bounded(2)) {
            press(Qt::Key_Tab);
            return QStringLiteral("Tab");
        }
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        return QStringLiteral("Shift+Tab");
    case 9:
        switch (m_random.bounded(3)) {
        case 0:
            press(Qt::Key_F1);
            return QStringLiteral("F1");
        case 1:
            QTest::mouseClick(m_controls->Image1, Qt::LeftButton);
            return QStringLiteral("click on the question mark");
        default:
            if (expanded) {
                QTest::mouseClick(m_controls->cmdClose, Qt::LeftButton);
                return QStringLiteral("click on Close");
            }
            QTest::mouseClick(m_controls->txtFrac, Qt::LeftButton);
            return QStringLiteral("click in the entry");
        }
    case 10:
        press(Qt::Key_C, Qt::AltModifier);
        // The mnemonic clicks after a short animation.
        if (!QTest::qWaitFor([this] { return !m_controls->cmdClose->isDown(); }, 1000))
            return QStringLiteral("Alt+C, and Close stayed down");
        return QStringLiteral("Alt+C");
    case 11: {
        // Ctrl+P, or one of the answer's two Play entries.
        const int how = m_random.bounded(3);
        if (how == 0) {
            press(Qt::Key_P, Qt::ControlModifier);
            return QStringLiteral("Ctrl+P");
        }
        QAction *play = m_controls->answerAction(
            how == 1 ? QStringLiteral("Play") : QStringLiteral("Play against equal temperament"));
        play->trigger();
        return play->text();
    }
    default: {
        const QString text = oddPaste();
        QGuiApplication::clipboard()->setText(text);
        press(Qt::Key_V, Qt::ControlModifier);
        return QStringLiteral("paste of %1 characters").arg(text.size());
    }
    }
}

QString SoakFrmCents::check(bool afterEscape) const
{
    if (m_controls->cmdClose->isDown())
        return QStringLiteral("Close stayed down");
    const QString entry = m_controls->txtFrac->text();
    const QString answer = m_controls->lblAns->text();
    if (afterEscape && (!entry.isEmpty() || !answer.isEmpty()))
        return QStringLiteral("Esc left \"%1\" / \"%2\"").arg(entry.left(40), answer);
    if (!answer.isEmpty()) {
        const auto expected = calc::centsAnswer(calcText(entry));
        if (!expected || answer != QString::fromStdString(expected->text))
            return QStringLiteral("the answer \"%1\" is not that of the entry \"%2\"")
                .arg(answer, entry.left(40));
    }
    if (m_sound.failed &&
        m_controls->lblAns->accessibleDescription().contains(QLatin1String("Ctrl+P plays")))
        return QStringLiteral("the words say that Ctrl+P plays it, after its play failed: %1")
            .arg(m_controls->lblAns->accessibleDescription());
    const QSize size = m_window->size();
    if (size != FrmCents::compactSize() && size != m_window->expandedSize())
        return QStringLiteral("the window is %1x%2").arg(size.width()).arg(size.height());
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != m_window.get() || focus->visibleRegion().isEmpty())
        return QStringLiteral("the focus is on %1, which the user cannot see")
            .arg(focus ? focus->objectName() : QStringLiteral("nothing"));
    return {};
}

void SoakFrmCents::randomUse()
{
    const quint32 seed = seedFromEnvironment();
    const int steps = stepsFromEnvironment();
    qInfo("soak: seed %u, %d steps (repeat with VELTRANE_SOAK_SEED=%u)", seed, steps, seed);
    m_random.seed(seed);

    m_window = std::make_unique<FrmCents>();
    m_window->load();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_controls.emplace(m_window.get());
    m_window->findChild<Player *>(QStringLiteral("answerPlayer"))
        ->setOutput(std::make_unique<FailingOutput>(m_sound, m_random));

    QStringList recent;
    for (int i = 1; i <= steps; ++i) {
        const QString done = step();
        recent.append(done);
        if (recent.size() > 8)
            recent.removeFirst();
        const QString wrong = check(done.startsWith(QLatin1String("Esc")));
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("seed %1, step %2: %3\nlast steps: %4")
                                                 .arg(seed)
                                                 .arg(i)
                                                 .arg(wrong, recent.join(QStringLiteral("; ")))));
    }
}

QTEST_MAIN(SoakFrmCents)
#include "soak_test.moc"
