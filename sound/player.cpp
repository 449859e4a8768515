// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/player.h"

#include "veltrane_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// The folder the sound plugin is loaded from. Both places are fixed when the
// build is configured: a program that runs from the build tree uses the
// plugin built beside it; an installed one, the program's own library folder
// and nothing else.
QString pluginFolder()
{
    const QString here = QCoreApplication::applicationDirPath();
    const QString buildTree = QDir(QStringLiteral(VELTRANE_BUILD_DIR)).canonicalPath();
    if (!buildTree.isEmpty() &&
        (here == buildTree || here.startsWith(buildTree + QLatin1Char('/'))))
        return QStringLiteral(VELTRANE_BUILD_PLUGIN_DIR);
    return here + QStringLiteral("/" VELTRANE_PLUGIN_DIR);
}

} // namespace

Player::Player(QObject *parent)
    : QObject(parent)
{}

Player::~Player() { stop(); }

void Player::setOutput(std::unique_ptr<SoundOutput> output)
{
    stop();
    m_ownOutput = std::move(output);
    m_output = m_ownOutput.get();
}

SoundOutput *Player::output()
{
    if (m_output || m_loader.isLoaded())
        return m_output;
    const QString file = pluginFolder() + QStringLiteral("/libveltrane_audio.so");
    if (!QFileInfo::exists(file))
        return nullptr;
    m_loader.setFileName(file);
    m_output = qobject_cast<SoundOutput *>(m_loader.instance());
    if (!m_output)
        qWarning("Veltrane: the sound output %s did not load: %s", qPrintable(file),
                 qPrintable(m_loader.errorString()));
    return m_output;
}

void Player::play(SoundOutput::Samples samples)
{
    const quint64 generation = ++m_generation;
    SoundOutput *sound = output();
    if (!sound) {
        emit failed(tr("No sound output found"));
        return;
    }
    // The output may report a failure later, from the event loop; by then
    // this player may be gone, or playing something else.
    sound->play(std::move(samples), kSampleRate,
                [guard = QPointer<Player>(this), generation](const QString &message) {
                    Player *player = guard.data();
                    if (player && player->m_generation == generation)
                        emit player->failed(message);
                });
}

void Player::stop()
{
    ++m_generation;
    if (m_output)
        m_output->stop();
}
