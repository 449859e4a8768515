// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QSettings>

// The user's own settings file, and no other:
// $XDG_CONFIG_HOME/veltrane/veltrane.conf, or ~/.config/... QSettings
// opened by organisation and application would also read the
// organisation's file beside it and the system's in /etc/xdg as fallbacks,
// and a value there would be used, or its fault reported, as the user's.
// The folder is looked up at each opening, so that a test may point
// XDG_CONFIG_HOME elsewhere between two.
class UserSettings : public QSettings
{
public:
    UserSettings();
};
