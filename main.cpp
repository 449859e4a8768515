// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/commandline.h"
#include "commandline/displayopening.h"
#include "veltrane_config.h"
#include "window/frmcents.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = CommandLine::beforeDisplay(argc, argv))
        return *status;

    DisplayOpening opening;
    QApplication app(argc, argv); // takes the toolkit's own options (-platform, -style, ...)
    opening.done();
    QCoreApplication::setApplicationName(QStringLiteral("Veltrane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTRANE_VERSION));
    // Lets the desktop match the window to its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELTRANE_APP_ID));

    if (const std::optional<int> status = CommandLine::afterDisplay(QCoreApplication::arguments()))
        return *status;

    FrmCents frmCents;
    frmCents.load();
    return QApplication::exec();
}
