// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "session/sessionfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace session {

QString sessionFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/veltrane/sessions");
}

QString newSessionStem(const QString &folder, const QDateTime &started)
{
    // Digits alone, the same in every language, so that the names sort as
    // the times do.
    const QString base = started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QDir dir(folder);
    const auto taken = [&dir](const QString &stem) {
        return QFileInfo::exists(dir.filePath(stem + QStringLiteral(".flac"))) ||
               QFileInfo::exists(dir.filePath(stem + QStringLiteral(".csv")));
    };
    QString stem = base;
    for (int second = 2; taken(stem); ++second)
        stem = base + QLatin1Char('-') + QString::number(second);
    return stem;
}

} // namespace session
