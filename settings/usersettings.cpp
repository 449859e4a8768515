// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "settings/usersettings.h"

#include <QStandardPaths>

UserSettings::UserSettings()
    : QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/veltrane/veltrane.conf"),
                QSettings::IniFormat)
{}
