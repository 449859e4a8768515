// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

// The Play column: each cell drawn as a push button, which a click presses.
// The cell is the model's, so that a screen reader reads it as a cell of its
// row ("Play Komal Re"); the keyboard plays a row with Enter anywhere in it.
class PlayButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void clicked(const QModelIndex &index);

private:
    QPersistentModelIndex m_pressed; // where the left button went down
};
