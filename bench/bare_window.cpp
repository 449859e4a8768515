// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The yardstick for the start-up benchmark: the least a Qt Widgets window
// with a line edit and a label can be. Built only for the benchmark.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(194, 54);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(0, 24, 89, 28);
    auto *label = new QLabel(&window);
    label->setGeometry(96, 24, 97, 25);
    window.show();
    edit->setFocus();
    return QApplication::exec();
}
