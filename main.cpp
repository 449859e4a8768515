// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/frmcents.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FrmCents frmCents;
    frmCents.load();
    return app.exec();
}
