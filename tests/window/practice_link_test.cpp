// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The Practice window as the main window opens it: Ctrl+L or "Practise..." in
// the answer's menu, one window beside the main one however often it is
// asked for, told Sa and the answer on display as they change, playing the
// target and Sa as the main window plays, and gone with the main window; a
// raga's swaras the target from the Swaras window's "Practise this", until
// an answer is chosen again. It
// listens through the real sound plugin, at a sound server that is not
// there: that is told in the window, and nothing fails.
// The screen is a desktop's (wide_screen.json), with room beside the window.
#include "practice/practicewindow.h"
#include "raga/names.h"
#include "sa/samodel.h"
#include "sound/player.h"
#include "sound/soundoutput.h"
#include "swaras/swaraswindow.h"
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "tests/window/keyboard.h"
#include "window/frmcents.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {

QList<PracticeWindow *> practiceWindows()
{
    QList<PracticeWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<PracticeWindow *>(widget))
            windows.append(window);
    }
    return windows;
}

QString figure(const PracticeWindow *window, const char *name)
{
    const auto *label = window->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

// Keeps what a player plays, instead of a sound card.
class RecordingOutput : public SoundOutput
{
public:
    explicit RecordingOutput(QList<Samples> &played)
        : m_played(played)
    {}
    void play(Samples samples, int /*sampleRate*/, Failed /*failed*/) override
    {
        m_played.append(samples);
    }
    void stop() override {}

private:
    QList<Samples> &m_played;
};

const QString kNoTarget =
    QStringLiteral("No target: type an interval in the main window and press Enter");

} // namespace

class TestPracticeLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensBesideTheMainWindow_data();
    void opensBesideTheMainWindow();
    void followsSaAndTheAnswerOnDisplay();
    void theTargetChosenLastWins_data();
    void theTargetChosenLastWins();
    void playsTheTargetAndSaAsTheMainWindowDoes();
    void closesWithTheMainWindow();

private:
    // Back to the main window, as a user clicks it.
    void useMainWindow()
    {
        m_window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
        m_controls->txtFrac->setFocus();
    }
    void enter(const QString &text)
    {
        m_controls->txtFrac->selectAll();
        m_controls->txtFrac->insert(text);
        press(Qt::Key_Return);
    }
    void open(const QString &how)
    {
        if (how == QLatin1String("menu"))
            m_controls->answerAction(QStringLiteral("Practise\u2026"))->trigger();
        else
            press(Qt::Key_L, Qt::ControlModifier);
    }

    // "Practise this" on a raga in the Swaras window, opened by Ctrl+T.
    void practise(const QString &raga)
    {
        useMainWindow();
        press(Qt::Key_T, Qt::ControlModifier);
        SwarasWindow *swaras = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<SwarasWindow *>(widget))
                swaras = window;
        }
        QVERIFY(swaras);
        QVERIFY(QTest::qWaitForWindowActive(swaras));
        swaras->choose(*raga::findChoice(raga.toStdString()));
        // Its Alt key is the desktop's, which the test's platform has not.
        swaras->findChild<QPushButton *>(QStringLiteral("cmdPractise"))->setFocus();
        press(Qt::Key_Space);
    }

    std::optional<ConfigFolder> m_config;
    std::unique_ptr<FrmCents> m_window;
    std::optional<Controls> m_controls;
};

void TestPracticeLink::initTestCase()
{
    // Never the microphone of the machine the tests run on: a server address
    // where nothing answers.
    qputenv("PULSE_SERVER", "unix:/nonexistent/veltrane-test/native");
}

void TestPracticeLink::init()
{
    m_config.emplace();
    m_window = std::make_unique<FrmCents>();
    m_window->load();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_controls.emplace(m_window.get());
}

void TestPracticeLink::cleanup()
{
    m_controls.reset();
    m_window.reset();
    QVERIFY(practiceWindows().isEmpty());
}

void TestPracticeLink::opensBesideTheMainWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed"); // before opening; empty: nothing
    QTest::addColumn<QString>("target");

    QTest::newRow("Ctrl+L, no answer yet") << "Ctrl+L"
                                           << "" << kNoTarget;
    QTest::newRow("Ctrl+L on 3/2") << "Ctrl+L"
                                   << "3/2"
                                   << "Target: 3/2, 701.96 cents";
    QTest::newRow("menu on 3/2") << "menu"
                                 << "3/2"
                                 << "Target: 3/2, 701.96 cents";
    QTest::newRow("a fifth down") << "Ctrl+L"
                                  << "2/3"
                                  << "Target: 2/3, \u2212701.96 cents";
    QTest::newRow("a chain, named in lowest terms") << "menu"
                                                    << "3/2*4/3"
                                                    << "Target: 2/1, 1200.00 cents";
}

void TestPracticeLink::opensBesideTheMainWindow()
{
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, target);

    if (!typed.isEmpty())
        enter(typed);
    QVERIFY(practiceWindows().isEmpty()); // made when first asked for
    open(how);
    QCOMPARE(practiceWindows().size(), 1);
    PracticeWindow *practice = practiceWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(practice));
    QVERIFY(practice->isWindow());
    // A window of the program's own, by its icon too.
    QCOMPARE(practice->windowIcon().cacheKey(), m_window->windowIcon().cacheKey());
    QCOMPARE(figure(practice, "target"), target);
    QCOMPARE(figure(practice, "saLabel"), QStringLiteral("Sa: middle C (safed 1, 261.63 Hz)"));
    // Beside the main window, not over it.
    QVERIFY2(!practice->frameGeometry().intersects(m_window->frameGeometry()),
             qPrintable(QStringLiteral("main %1,%2 %3x%4, practice %5,%6 %7x%8")
                            .arg(m_window->x())
                            .arg(m_window->y())
                            .arg(m_window->width())
                            .arg(m_window->height())
                            .arg(practice->x())
                            .arg(practice->y())
                            .arg(practice->width())
                            .arg(practice->height())));
    // Listening at once, and a server that is not there is told.
    QTRY_VERIFY(figure(practice, "listeningState").contains(QLatin1String("Not listening")));

    // Asked for again, from the main window: the same window, not a second.
    useMainWindow();
    open(how);
    QCOMPARE(practiceWindows(), QList<PracticeWindow *>({practice}));
    QVERIFY(practice->isVisible());
    // The main window stays in use beside it.
    useMainWindow();
    enter(QStringLiteral("5/4"));
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("386.31"));
}

void TestPracticeLink::followsSaAndTheAnswerOnDisplay()
{
    enter(QStringLiteral("3/2"));
    press(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(practiceWindows().size(), 1);
    PracticeWindow *practice = practiceWindows().constFirst();
    QCOMPARE(figure(practice, "target"), QStringLiteral("Target: 3/2, 701.96 cents"));
    QVERIFY(QTest::qWaitForWindowExposed(practice));

    // A new answer is the new target; with none on display, there is none.
    useMainWindow();
    enter(QStringLiteral("5/4"));
    QCOMPARE(figure(practice, "target"), QStringLiteral("Target: 5/4, 386.31 cents"));
    enter(QStringLiteral("x"));
    QCOMPARE(figure(practice, "target"), kNoTarget);
    enter(QStringLiteral("5/4"));
    press(Qt::Key_Escape);
    QCOMPARE(figure(practice, "target"), kNoTarget);
    enter(QStringLiteral("5/4"));
    type(QStringLiteral("*2"));
    QCOMPARE(figure(practice, "target"), kNoTarget);
    // Each answer, also one typed as cents or a decimal.
    enter(QStringLiteral("1.5"));
    QCOMPARE(figure(practice, "target"), QStringLiteral("Target: 3/2, 701.96 cents"));

    auto *sa = m_window->findChild<SaModel *>();
    QVERIFY(sa);
    QVERIFY(sa->set(138.5913154884, 440.0).isEmpty());
    QCOMPARE(figure(practice, "saLabel"), QStringLiteral("Sa: %1").arg(sa->describe()));
    QVERIFY(figure(practice, "saLabel").contains(QStringLiteral("C\u266f3")));
    // The target is an interval: Sa moves, its cents stay.
    QCOMPARE(figure(practice, "target"), QStringLiteral("Target: 3/2, 701.96 cents"));
}

void TestPracticeLink::theTargetChosenLastWins_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("target");
    // A step: an answer ("=3/2", typed and Enter), a raga practised from the
    // Swaras window, or a key in the main window; "close" closes the
    // Practice window.
    const QString bhupali = QStringLiteral("Target: Bhupali, 5 swaras");
    QTest::newRow("a raga over an answer") << QStringList{"=3/2", "Bhupali"} << bhupali;
    QTest::newRow("an edit leaves the raga") << QStringList{"=3/2", "Bhupali", "x"} << bhupali;
    QTest::newRow("Esc leaves the raga") << QStringList{"=3/2", "Bhupali", "Esc"} << bhupali;
    QTest::newRow("Ctrl+L leaves the raga") << QStringList{"=3/2", "Bhupali", "Ctrl+L"} << bhupali;
    QTest::newRow("closed and opened again")
        << QStringList{"Bhupali", "close", "Ctrl+L"} << bhupali;
    QTest::newRow("another raga") << QStringList{"Bhupali", "Yaman"} << "Target: Yaman, 7 swaras";
    QTest::newRow("an answer chosen again")
        << QStringList{"=3/2", "Bhupali", "=5/4"} << "Target: 5/4, 386.31 cents";
    QTest::newRow("the same answer, Enter again")
        << QStringList{"=3/2", "Bhupali", "=3/2"} << "Target: 3/2, 701.96 cents";
    QTest::newRow("the answer that replaced it goes")
        << QStringList{"Bhupali", "=5/4", "x"} << kNoTarget;
}

void TestPracticeLink::theTargetChosenLastWins()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, target);
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('='))) {
            useMainWindow();
            enter(step.mid(1));
        } else if (step == QLatin1String("x")) {
            useMainWindow();
            type(step);
        } else if (step == QLatin1String("Esc")) {
            useMainWindow();
            press(Qt::Key_Escape);
        } else if (step == QLatin1String("Ctrl+L")) {
            useMainWindow();
            press(Qt::Key_L, Qt::ControlModifier);
        } else if (step == QLatin1String("close")) {
            QCOMPARE(practiceWindows().size(), 1);
            QVERIFY(practiceWindows().constFirst()->close());
        } else {
            practise(step);
        }
    }
    QCOMPARE(practiceWindows().size(), 1);
    PracticeWindow *practice = practiceWindows().constFirst();
    QVERIFY(practice->isVisible());
    QCOMPARE(figure(practice, "target"), target);
}

void TestPracticeLink::playsTheTargetAndSaAsTheMainWindowDoes()
{
    QList<SoundOutput::Samples> fromMain;
    QList<SoundOutput::Samples> fromPractice;
    m_window->findChild<Player *>(QStringLiteral("answerPlayer"))
        ->setOutput(std::make_unique<RecordingOutput>(fromMain));
    enter(QStringLiteral("3/2"));
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(fromMain.size(), 1);

    press(Qt::Key_L, Qt::ControlModifier);
    PracticeWindow *practice = practiceWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowActive(practice));
    m_window->findChild<Player *>(QStringLiteral("practicePlayer"))
        ->setOutput(std::make_unique<RecordingOutput>(fromPractice));
    // Ctrl+P: the target from Sa, as the main window's Play sounds it.
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(fromPractice.size(), 1);
    QCOMPARE(*fromPractice.constLast(), *fromMain.constFirst());
    // Ctrl+Shift+P: Sa alone, two seconds of it.
    press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fromPractice.size(), 2);
    QCOMPARE(fromPractice.constLast()->size(), std::size_t(2 * Player::kSampleRate));
    QVERIFY(*fromPractice.constLast() != *fromMain.constFirst());
    // Both in the window's menu, with their keys.
    QStringList entries;
    for (const QAction *action : practice->findChildren<QAction *>())
        entries.append(action->text() + QLatin1Char(' ') + action->shortcut().toString());
    QVERIFY2(entries.contains(QStringLiteral("Play the target from Sa Ctrl+P")) &&
                 entries.contains(QStringLiteral("Play Sa Ctrl+Shift+P")),
             qPrintable(entries.join(QStringLiteral(", "))));

    // With no answer on display there is no target to play, and the window
    // says so.
    useMainWindow();
    press(Qt::Key_Escape);
    practice->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(practice));
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(fromPractice.size(), 2);
    QVERIFY(figure(practice, "soundWords").startsWith(QLatin1String("No target to play")));
}

void TestPracticeLink::closesWithTheMainWindow()
{
    press(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(practiceWindows().size(), 1);
    PracticeWindow *practice = practiceWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(practice));
    bool gone = false;
    connect(practice, &QObject::destroyed, this, [&gone] { gone = true; });

    QVERIFY(m_window->close());
    if (!gone) {
        QVERIFY(!practice->isVisible());
        QVERIFY(!practice->isListening());
    }
    m_controls.reset();
    m_window.reset();
    QVERIFY(gone);
}

QTEST_MAIN(TestPracticeLink)
#include "practice_link_test.moc"
