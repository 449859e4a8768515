// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The window with a Sa of the user's own: set from the answer's menu or
// Ctrl+S, used by every Play and named in the words, kept across a restart,
// and a stored Sa that was set aside said once. Each test has a configuration
// folder of its own.
#include "sa/sadialog.h"
#include "sound/player.h"
#include "sound/soundfailure.h"
#include "sound/soundoutput.h"
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "tests/window/keyboard.h"
#include "window/frmcents.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include <memory>
#include <optional>

namespace {

// Keeps what the window plays, instead of a sound card; or fails, as an
// output with no server does, at once or from the event loop a moment later
// (never after a stop, as every output promises).
class CountingOutput : public SoundOutput
{
public:
    enum class Failure { None, AtOnce, Later };

    CountingOutput(std::vector<Samples> &played, Failure failure = Failure::None)
        : m_played(played)
        , m_failure(failure)
    {}
    void play(Samples samples, int /*sampleRate*/, Failed failed) override
    {
        m_played.push_back(std::move(samples));
        if (m_failure == Failure::AtOnce)
            failed(SoundFailure::NoOutput);
        else if (m_failure == Failure::Later)
            QTimer::singleShot(50, m_pending.get(), [failed] { failed(SoundFailure::NoOutput); });
    }
    void stop() override { m_pending = std::make_unique<QObject>(); }

private:
    std::vector<Samples> &m_played;
    Failure m_failure;
    // A later failure goes with a stop, or with the output.
    std::unique_ptr<QObject> m_pending = std::make_unique<QObject>();
};

} // namespace

class TestSaInWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setByKeysAndKeptAcrossARestart();
    void escapeInTheChooserChangesNothing();
    void soundingSaPlaysASecondOfIt();
    void soundSaFailingIsToldInTheChooser_data();
    void soundSaFailingIsToldInTheChooser();
    void theChooserOpensBesideTheWindow();
    void everyPlayIsCheckedAgainstTheUsersSa();
    void aStoredSaSetAsideIsSaidOnce();
    void aSaThatCannotBeKeptStillApplies();

private:
    void startWindow()
    {
        m_controls.reset();
        m_window = std::make_unique<FrmCents>();
        m_window->load();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_controls.emplace(m_window.get());
        // The answer's Play and the chooser's Sound Sa, each a player of its own.
        for (const char *player : {"answerPlayer", "saPlayer"}) {
            m_window->findChild<Player *>(QLatin1String(player))
                ->setOutput(std::make_unique<CountingOutput>(m_played));
        }
    }
    // The sound line of the words on the answer to `entry`.
    QString soundLineOf(const QString &entry)
    {
        // The keyboard comes back to the window when a chooser has closed.
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
            return QStringLiteral("no control has the keyboard");
        m_controls->txtFrac->clear();
        type(entry);
        press(Qt::Key_Return);
        return m_controls->lblAns->accessibleDescription().section(QLatin1Char('\n'), -1);
    }
    // Opens the chooser with Ctrl+S, from the entry box.
    SaDialog *openChooser()
    {
        press(Qt::Key_S, Qt::ControlModifier);
        auto *dialog = m_window->findChild<SaDialog *>();
        if (dialog && !QTest::qWaitForWindowActive(dialog))
            return nullptr;
        return dialog;
    }
    void store(const QByteArray &content)
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_config->settingsFile()).path()));
        QFile file(m_config->settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    std::optional<ConfigFolder> m_config;
    std::vector<SoundOutput::Samples> m_played;
    std::unique_ptr<FrmCents> m_window;
    std::optional<Controls> m_controls;
};

void TestSaInWindow::init()
{
    m_config.emplace();
    m_played.clear();
    startWindow();
}

void TestSaInWindow::cleanup()
{
    m_controls.reset();
    m_window.reset();
}

void TestSaInWindow::setByKeysAndKeptAcrossARestart()
{
    QCOMPARE(soundLineOf(QStringLiteral("3/2")),
             QStringLiteral("Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)"));
    QVERIFY(m_controls->answerAction(QStringLiteral("Set Sa\u2026"))->shortcut() ==
            QKeySequence(Qt::CTRL | Qt::Key_S));
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_played.size(), std::size_t(1));

    SaDialog *dialog = openChooser();
    QVERIFY(dialog);
    press(Qt::Key_Down); // C sharp: the chooser opens on the note
    press(Qt::Key_Down); // D, in octave 4 at A4 = 440 Hz
    press(Qt::Key_Return);
    QTRY_VERIFY(!m_window->findChild<SaDialog *>());
    // The answer on display speaks of the new Sa at once, and plays from it:
    // not the sound made for the old Sa, which a Play again would reuse.
    QCOMPARE(m_controls->lblAns->accessibleDescription().section(QLatin1Char('\n'), -1),
             QStringLiteral("Ctrl+P plays it from Sa, D4 (safed 2, 293.66 Hz)"));
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_played.size(), std::size_t(2));
    QVERIFY(*m_played[0] != *m_played[1]);
    QVERIFY(QFile::exists(m_config->settingsFile()));

    startWindow(); // the next start
    QCOMPARE(soundLineOf(QStringLiteral("3/2")),
             QStringLiteral("Ctrl+P plays it from Sa, D4 (safed 2, 293.66 Hz)"));
}

void TestSaInWindow::escapeInTheChooserChangesNothing()
{
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    const QString words = m_controls->lblAns->accessibleDescription();
    SaDialog *dialog = openChooser();
    QVERIFY(dialog);
    auto *frequency = dialog->findChild<QLineEdit *>(QStringLiteral("txtFrequency"));
    frequency->setFocus();
    frequency->selectAll();
    type(QStringLiteral("432.1"));
    press(Qt::Key_Escape);
    QTRY_VERIFY(!m_window->findChild<SaDialog *>());
    QCOMPARE(m_controls->lblAns->accessibleDescription(), words);
    QVERIFY(!QFile::exists(m_config->settingsFile()));
    QCOMPARE(m_controls->txtFrac->text(), QStringLiteral("3/2")); // Esc stayed in the chooser
}

void TestSaInWindow::soundingSaPlaysASecondOfIt()
{
    SaDialog *dialog = openChooser();
    QVERIFY(dialog);
    press(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(m_played.size(), std::size_t(1));
    QCOMPARE(m_played.front()->size(), std::size_t(Player::kSampleRate));
    press(Qt::Key_Escape);
}

// "Sound Sa" that fails is told in the chooser, whether an answer is on
// display or not, and never on the answer, whose words speak only of its
// own plays; the next Sound Sa takes the words away.
void TestSaInWindow::soundSaFailingIsToldInTheChooser_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<CountingOutput::Failure>("failure");
    using Failure = CountingOutput::Failure;
    QTest::newRow("an answer on display, fails at once") << "3/2" << Failure::AtOnce;
    QTest::newRow("an answer on display, fails later") << "3/2" << Failure::Later;
    QTest::newRow("no answer, fails at once") << "" << Failure::AtOnce;
    QTest::newRow("no answer, fails later") << "" << Failure::Later;
}

void TestSaInWindow::soundSaFailingIsToldInTheChooser()
{
    QFETCH(QString, entry);
    QFETCH(CountingOutput::Failure, failure);
    m_window->findChild<Player *>(QStringLiteral("saPlayer"))
        ->setOutput(std::make_unique<CountingOutput>(m_played, failure));
    if (!entry.isEmpty()) {
        type(entry);
        press(Qt::Key_Return);
    }
    const QString words = m_controls->lblAns->accessibleDescription();
    const QString toolTip = m_controls->lblAns->toolTip();

    SaDialog *dialog = openChooser();
    QVERIFY(dialog);
    auto *told = dialog->findChild<QLabel *>(QStringLiteral("lblSound"));
    QVERIFY(told);
    QVERIFY(!told->isVisible());
    press(Qt::Key_S, Qt::AltModifier);
    const QString noOutput = soundFailureWords(SoundFailure::NoOutput);
    QTRY_COMPARE(told->text(), noOutput);
    QVERIFY(told->isVisible());
    QCOMPARE(m_controls->lblAns->accessibleDescription(), words);
    QCOMPARE(m_controls->lblAns->toolTip(), toolTip);

    press(Qt::Key_Escape);
    QTRY_VERIFY(!m_window->findChild<SaDialog *>());
    QTest::qWait(100); // nothing comes after the chooser is gone
    QCOMPARE(m_controls->lblAns->accessibleDescription(), words);
    QCOMPARE(m_controls->lblAns->toolTip(), toolTip);
}

// The chooser opens beside the window, not over it: the answer and its words
// stay in view.
void TestSaInWindow::theChooserOpensBesideTheWindow()
{
    SaDialog *dialog = openChooser();
    QVERIFY(dialog);
    QVERIFY2(!dialog->frameGeometry().intersects(m_window->frameGeometry()),
             qPrintable(QStringLiteral("the chooser at %1,%2 %3x%4 covers the window")
                            .arg(dialog->x())
                            .arg(dialog->y())
                            .arg(dialog->width())
                            .arg(dialog->height())));
    QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
    press(Qt::Key_Escape);
}

void TestSaInWindow::everyPlayIsCheckedAgainstTheUsersSa()
{
    // 9 times middle C plays; 9 times 2000 Hz lies above what is played.
    QCOMPARE(soundLineOf(QStringLiteral("9")),
             QStringLiteral("Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)"));
    store("[Sa]\nfrequency=2000\n");
    startWindow();
    QCOMPARE(soundLineOf(QStringLiteral("9")),
             QStringLiteral("Not played: its tone, 18000 Hz, lies above the 16 kHz that ears and "
                            "speakers play well"));
    QVERIFY(!m_controls->answerAction(QStringLiteral("Play"))->isEnabled());
    QCOMPARE(soundLineOf(QStringLiteral("1/2")),
             QStringLiteral("Ctrl+P plays it from Sa, 2000.00 Hz"));
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_played.size(), std::size_t(1));
}

void TestSaInWindow::aStoredSaSetAsideIsSaidOnce()
{
    const QByteArray stored("[Sa]\nfrequency=middle C\n");
    store(stored);
    startWindow();
    // Told as the window opens, beside the answer field, and to a screen
    // reader as the field's description; then in the words on the first
    // answer.
    const QString notice = QStringLiteral(
        "The stored Sa, \"middle C\", is no frequency from 20 to 2000 Hz: middle C is used");
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), notice);
    QCOMPARE(m_controls->lblAns->accessibleDescription(), notice);
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    QVERIFY2(m_controls->lblAns->accessibleDescription().endsWith(QStringLiteral(
                 "Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)\nThe stored Sa, "
                 "\"middle C\", is no frequency from 20 to 2000 Hz: middle C is "
                 "used")),
             qPrintable(m_controls->lblAns->accessibleDescription()));
    QCOMPARE(soundLineOf(QStringLiteral("5/4")),
             QStringLiteral("Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)"));
    QFile file(m_config->settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), stored); // left as it was
}

void TestSaInWindow::aSaThatCannotBeKeptStillApplies()
{
    // A configuration "folder" that is a file: no one can write under it.
    QFile blocker(m_config->path() + QStringLiteral("/not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConfigFolder::use(blocker.fileName());
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);

    QVERIFY(openChooser());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = m_window->findChild<QMessageBox *>()));
    const QString notKept = box->text();
    QCOMPARE(notKept, QStringLiteral("Sa is set for this session, but could not be kept in ") +
                          blocker.fileName() + QStringLiteral("/veltrane/veltrane.conf"));
    QVERIFY(QTest::qWaitForWindowActive(box));
    press(Qt::Key_Return);
    QTRY_VERIFY(!m_window->findChild<QMessageBox *>());
    // The words on the answer say it too, and the new Sa applies.
    QVERIFY2(m_controls->lblAns->accessibleDescription().endsWith(
                 QStringLiteral("Ctrl+P plays it from Sa, D4 (safed 2, 293.66 Hz)\n") + notKept),
             qPrintable(m_controls->lblAns->accessibleDescription()));
    QCOMPARE(soundLineOf(QStringLiteral("5/4")),
             QStringLiteral("Ctrl+P plays it from Sa, D4 (safed 2, 293.66 Hz)"));
}

QTEST_MAIN(TestSaInWindow)
#include "sa_window_test.moc"
