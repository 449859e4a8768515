// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/player.h"

#include "sound/soundoutput.h"
#include "veltrane_config.h"

#include <QCoreApplication>
#include <QFileInfo>

Player::Player(QObject *parent)
    : QObject(parent)
{}

Player::~Player() { stop(); }

SoundOutput *Player::output()
{
    if (m_output || m_loader.isLoaded())
        return m_output;
    // Installed, the plugin lies in the program's own library folder; in the
    // build tree, in plugins/ beside the program or one folder up (tests and
    // benchmarks are built in folders of their own).
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString &folder :
         {here + QStringLiteral("/" VELTRANE_PLUGIN_DIR), here + QStringLiteral("/plugins"),
          here + QStringLiteral("/../plugins")}) {
        const QString file = folder + QStringLiteral("/libveltrane_audio.so");
        if (!QFileInfo::exists(file))
            continue;
        m_loader.setFileName(file);
        m_output = qobject_cast<SoundOutput *>(m_loader.instance());
        if (m_output)
            break;
        qWarning("Veltrane: the sound output %s did not load: %s", qPrintable(file),
                 qPrintable(m_loader.errorString()));
    }
    return m_output;
}

void Player::play(std::vector<float> samples)
{
    SoundOutput *sound = output();
    if (!sound) {
        emit failed(tr("No sound output found"));
        return;
    }
    sound->play(std::move(samples), [this](const QString &message) { emit failed(message); });
}

void Player::stop()
{
    if (m_output)
        m_output->stop();
}
