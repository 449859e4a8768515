// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The window's own caption, for Wayland desktops. There the toolkit draws the
// title bar itself when the compositor does not, and Qt 6.4's bar keeps a
// maximize button whatever the window's flags say: on a window as narrow as
// this one it leaves too little room, and the caption reads "Veltran". This
// bar shows the icon, the whole caption, and only the buttons that can do
// something: minimize and close. Dragging it moves the window.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    // The height of the frame that the window's design allows for.
    static constexpr int kHeight = 27;

    explicit TitleBar(QWidget *window);

    QLabel *caption() const { return m_caption; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_caption;
    QToolButton *m_minimize;
    QToolButton *m_close;
};
