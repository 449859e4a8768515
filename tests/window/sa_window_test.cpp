// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The window with a Sa of the user's own: set from the answer's menu or
// Ctrl+S, used by every Play and named in the words, kept across a restart,
// and a stored Sa that was set aside said once. Each test has a configuration
// folder of its own.
#include "sa/sadialog.h"
#include "sound/player.h"
#include "sound/soundoutput.h"
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "tests/window/keyboard.h"
#include "window/frmcents.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Keeps what the window plays, instead of a sound card.
class CountingOutput : public SoundOutput
{
public:
    explicit CountingOutput(std::vector<Samples> &played)
        : m_played(played)
    {}
    void play(Samples samples, int /*sampleRate*/, Failed /*failed*/) override
    {
        m_played.push_back(std::move(samples));
    }
    void stop() override {}

private:
    std::vector<Samples> &m_played;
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
        m_window->findChild<Player *>()->setOutput(std::make_unique<CountingOutput>(m_played));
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
             QStringLiteral("Ctrl+P plays it from Sa, middle C (261.63 Hz)"));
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
             QStringLiteral("Ctrl+P plays it from Sa, D4 (293.66 Hz)"));
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_played.size(), std::size_t(2));
    QVERIFY(*m_played[0] != *m_played[1]);
    QVERIFY(QFile::exists(m_config->settingsFile()));

    startWindow(); // the next start
    QCOMPARE(soundLineOf(QStringLiteral("3/2")),
             QStringLiteral("Ctrl+P plays it from Sa, D4 (293.66 Hz)"));
}

void TestSaInWindow::escapeInTheChooserChangesNothing()
{
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    const QString words = m_controls->lblAns->accessibleDescription();
    SaDialog *dialog = openChooser();
    QVERIFY(dialog);
    auto *frequency = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("spnFrequency"));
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

void TestSaInWindow::everyPlayIsCheckedAgainstTheUsersSa()
{
    // 9 times middle C plays; 9 times 2000 Hz lies above what is played.
    QCOMPARE(soundLineOf(QStringLiteral("9")),
             QStringLiteral("Ctrl+P plays it from Sa, middle C (261.63 Hz)"));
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
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    QVERIFY2(m_controls->lblAns->accessibleDescription().endsWith(
                 QStringLiteral("Ctrl+P plays it from Sa, middle C (261.63 Hz)\nThe stored Sa, "
                                "\"middle C\", is no frequency from 20 to 2000 Hz: middle C is "
                                "used")),
             qPrintable(m_controls->lblAns->accessibleDescription()));
    QCOMPARE(soundLineOf(QStringLiteral("5/4")),
             QStringLiteral("Ctrl+P plays it from Sa, middle C (261.63 Hz)"));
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
                 QStringLiteral("Ctrl+P plays it from Sa, D4 (293.66 Hz)\n") + notKept),
             qPrintable(m_controls->lblAns->accessibleDescription()));
    QCOMPARE(soundLineOf(QStringLiteral("5/4")),
             QStringLiteral("Ctrl+P plays it from Sa, D4 (293.66 Hz)"));
}

QTEST_MAIN(TestSaInWindow)
#include "sa_window_test.moc"
