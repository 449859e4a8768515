// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class AnswerMenu;
class QWidget;

// The keyboard's way to a menu, wherever the focus is in the window: the
// Menu key and Shift+F10 open the answer's menu, at the answer, while there
// is an answer; with none, the menu of the control that has the focus (the
// entry box's Undo, Paste, ...), as a right-click on it would. The desktop
// may turn the Menu key into a request for a menu by itself (X11 does); a
// key that it turned so opens one menu, not two.
class MenuKey : public QObject
{
    Q_OBJECT

public:
    MenuKey(QWidget *window, AnswerMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openMenu(QWidget *focus);

    QWidget *m_window;
    AnswerMenu *m_menu;
    // A menu was asked for from the keyboard since the last key: the Menu
    // key that follows has been answered.
    bool m_askedSinceLastKey = false;
    bool m_sending = false;
};
