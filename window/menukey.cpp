// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/menukey.h"

#include "window/answermenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

MenuKey::MenuKey(QWidget *window, AnswerMenu *menu)
    : QObject(window)
    , m_window(window)
    , m_menu(menu)
{
    // Before any control's own handling, so that the entry box does not open
    // its menu while the answer has one.
    qApp->installEventFilter(this);
}

bool MenuKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu && event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget == nullptr || widget->window() != m_window || m_sending)
        return false;

    if (event->type() == QEvent::ContextMenu) {
        if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard)
            return false;
        m_askedSinceLastKey = true;
        if (!m_menu->isAnswered())
            return false; // the control's own menu
        m_menu->popUp();
        return true;
    }

    // A key, on its first delivery: to the control that has the focus.
    QWidget *first = m_window->focusWidget() ? m_window->focusWidget() : m_window;
    if (widget != first)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool asked = std::exchange(m_askedSinceLastKey, false);
    const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
    const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
    if (!(menuKey || shiftF10) || (menuKey && asked))
        return false;
    openMenu(first);
    return true;
}

void MenuKey::openMenu(QWidget *focus)
{
    if (m_menu->isAnswered()) {
        m_menu->popUp();
        return;
    }
    const QPoint at = focus->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    m_sending = true;
    QCoreApplication::sendEvent(focus, &request);
    m_sending = false;
}
