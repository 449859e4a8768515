// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// Players on the real sound plugin, with no sound server to reach, so that
// every play fails, from the sound library's thread, a moment later: each
// player hears only of its own newest play, never after a stop, and its
// output (with the library's thread) goes with it.
#include "sound/player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// The sound library's threads of the one-shot outputs in this process, by
// the name their connection gives them.
int soundThreads()
{
    int threads = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "veltrane-play")
            ++threads;
    }
    return threads;
}

// Whether there come to be `count` of them within a second. The event loop
// does not run meanwhile: a failure told now stays queued.
bool soundThreadsBecome(int count)
{
    for (int waited = 0; waited < 1000 && soundThreads() != count; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return soundThreads() == count;
}

// A player and how many failures it has told.
struct Counted {
    std::unique_ptr<Player> player = std::make_unique<Player>();
    int failures = 0;

    Counted()
    {
        QObject::connect(player.get(), &Player::failed, player.get(), [this] { ++failures; });
    }
};

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tellsOnlyTheNewestPlay_data();
    void tellsOnlyTheNewestPlay();
    void twoPlayersKeepToTheirOwn_data();
    void twoPlayersKeepToTheirOwn();

private:
    const SoundOutput::Samples m_silence = std::make_shared<const std::vector<float>>(4800, 0.0f);
};

void TestPlayer::initTestCase()
{
    if (!QFileInfo::exists(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/plugins/libveltrane_audio.so")))
        QSKIP("built without PulseAudio's client library: there is no sound output plugin");
    // A sound server that is not there.
    qputenv("PULSE_SERVER", "unix:/nonexistent/veltrane-test");
    QCOMPARE(soundThreads(), 0);
}

void TestPlayer::tellsOnlyTheNewestPlay_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("told");
    QTest::newRow("nothing") << "" << 1;
    QTest::newRow("a newer play") << "play again" << 1;
    QTest::newRow("stop") << "stop" << 0;
    QTest::newRow("the player gone") << "destroy" << 0;
}

void TestPlayer::tellsOnlyTheNewestPlay()
{
    QFETCH(QString, then);
    QFETCH(int, told);
    Counted counted;
    int failures = 0; // counted here too, since the player may go
    connect(counted.player.get(), &Player::failed, this, [&failures] { ++failures; });
    counted.player->play(m_silence);
    QVERIFY(soundThreadsBecome(1)); // the thread names itself as it starts
    if (then == QLatin1String("play again")) {
        counted.player->play(m_silence);
    } else if (then == QLatin1String("stop")) {
        counted.player->stop();
    } else if (then == QLatin1String("destroy")) {
        counted.player.reset();
        // The output, and the sound library's thread with it, went with the
        // player, while the application runs: nothing is left to tell.
        QCOMPARE(soundThreads(), 0);
    }
    QTest::qWait(1000);
    QCOMPARE(failures, told);
}

// Each player has an output of its own: a play of one neither stops the
// other's, nor does a stop of one silence the other's failure.
void TestPlayer::twoPlayersKeepToTheirOwn_data()
{
    QTest::addColumn<bool>("stopFirst");
    QTest::addColumn<int>("firstTold");
    QTest::addColumn<int>("secondTold");
    QTest::newRow("both play") << false << 1 << 1;
    QTest::newRow("the first stops") << true << 0 << 1;
}

void TestPlayer::twoPlayersKeepToTheirOwn()
{
    QFETCH(bool, stopFirst);
    QFETCH(int, firstTold);
    QFETCH(int, secondTold);
    Counted first;
    Counted second;
    first.player->play(m_silence);
    second.player->play(m_silence);
    QVERIFY(soundThreadsBecome(2));
    if (stopFirst)
        first.player->stop();
    QTest::qWait(1000);
    QCOMPARE(first.failures, firstTold);
    QCOMPARE(second.failures, secondTold);
}

QTEST_GUILESS_MAIN(TestPlayer)
#include "player_test.moc"
