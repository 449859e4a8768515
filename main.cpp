// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "veltrane_config.h"
#include "window/frmcents.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltrane"));
    QApplication::setApplicationVersion(QStringLiteral(VELTRANE_VERSION));
    // Lets the desktop match the window to its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELTRANE_APP_ID));

    FrmCents frmCents;
    frmCents.load();
    return QApplication::exec();
}
