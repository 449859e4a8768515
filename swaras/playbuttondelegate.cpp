// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "swaras/playbuttondelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Builds the button that both paint() and sizeHint() use, so the size asked for matches what is
// drawn. The button carries the cell's display text, is inset 2 pixels at each side and 1 at the
// top and bottom, and is always enabled and raised: it is never drawn pressed or focused.
QStyleOptionButton buttonOption(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(2, 1, -2, -1);
    button.text = index.data(Qt::DisplayRole).toString();
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    return button;
}

// The view's own style where the option names a widget, else the application's, so the button
// matches the table it sits in.
const QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

void PlayButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QStyleOptionButton button = buttonOption(option, index);
    styleOf(option)->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

QSize PlayButtonDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QStyleOptionButton button = buttonOption(option, index);
    // Measured with mnemonics shown, as a push button draws its label, then grown by the style to
    // a whole button's size.
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, button.text);
    return styleOf(option)->sizeFromContents(QStyle::CT_PushButton, &button, text, option.widget);
}

bool PlayButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Every press and double click is taken and goes no further in the view, but only the left
    // button's marks the cell as pressed.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = index;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The mark is cleared on every release, so a release over another cell, or after a
        // right-button press, plays nothing.
        const bool wasPressed = m_pressed == index;
        m_pressed = QPersistentModelIndex();
        // A press let go outside the button presses nothing, as with any button.
        if (wasPressed &&
            option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            emit clicked(index);
        return true;
    }
    // Other events, the keyboard's among them, go to the base delegate.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
