// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // The application's filters see an event before the object's own filters
    // and handlers, so a control's key-down handler runs after the preview.
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        QWidget *first = m_window->focusWidget() ? m_window->focusWidget() : m_window;
        if (watched == first) {
            const auto *key = static_cast<QKeyEvent *>(event);
            emit keyDown(key->key(), key->modifiers());
        }
    }
    return false;
}
