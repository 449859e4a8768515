// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/soundplugin.h"

#include "sound/soundfactory.h"
#include "veltrane_config.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

constexpr auto kPluginFile = "libveltrane_audio.so";

// The plugin's file: in the program's own library folder, found relative to
// the program, so that an installed program carries no path of the machine
// it was built on; where that has none, in "plugins" beside the program, as
// a build tree lays it out.
QString pluginFile()
{
    const QString here = QCoreApplication::applicationDirPath();
    QString installed =
        here + QStringLiteral("/" VELTRANE_PLUGIN_DIR "/") + QLatin1String(kPluginFile);
    if (QFileInfo::exists(installed))
        return installed;
    return here + QStringLiteral("/plugins/") + QLatin1String(kPluginFile);
}

} // namespace

const SoundFactory *soundFactory()
{
    // The library stays loaded until the program ends; the factory is
    // stateless, and everything it makes belongs to its caller.
    static QPluginLoader loader;
    static const SoundFactory *factory = nullptr;
    if (factory || loader.isLoaded())
        return factory;
    const QString file = pluginFile();
    if (!QFileInfo::exists(file))
        return nullptr; // looked for again at the next use: a build may still make it
    if (!loader.fileName().isEmpty())
        return nullptr; // it was there and did not load: said once
    loader.setFileName(file);
    factory = qobject_cast<SoundFactory *>(loader.instance());
    if (!factory)
        qWarning("Veltrane: the sound output %s did not load: %s", qPrintable(file),
                 qPrintable(loader.errorString()));
    return factory;
}
