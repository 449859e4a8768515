// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

// A configuration folder of the test's own, never the user's: settings go to
// it as they would with XDG_CONFIG_HOME set to it when the program starts
// (QSettings's own user path, which it takes from the variable once, at its
// first use, is set too, for settings opened by scope). Each one made
// replaces the one before.
class ConfigFolder
{
public:
    ConfigFolder() { use(m_folder.path()); }

    QString path() const { return m_folder.path(); }
    QString settingsFile() const
    {
        return m_folder.filePath(QStringLiteral("veltrane/veltrane.conf"));
    }

    static void use(const QString &folder)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    }

private:
    QTemporaryDir m_folder;
};
