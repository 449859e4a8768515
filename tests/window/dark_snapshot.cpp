// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// Shows the real window under a dark palette, as a dark desktop theme sets it,
// with an answer and the help panel open, and saves what the screen shows.
//   dark_snapshot OUTPUT.png
#include "tests/window/controls.h"
#include "window/frmcents.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: dark_snapshot OUTPUT.png");
        return 2;
    }
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    QApplication::setPalette(dark);

    FrmCents frmCents;
    frmCents.load();
    if (!QTest::qWaitForWindowExposed(&frmCents))
        return 1;
    QLineEdit *entry = Controls(&frmCents).txtFrac;
    QTest::keyClicks(entry, QStringLiteral("3/2"));
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, Qt::Key_F1);
    QTest::qWait(300);
    const QPixmap shot = frmCents.screen()->grabWindow(frmCents.winId());
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
