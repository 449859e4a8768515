// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "swaras/shrutidelegate.h"

#include "swaras/swaratablemodel.h"

#include <QApplication>
#include <QPainter>

namespace {

// An empty list under kShrutisRole, or no value there at all, means the swara has no other shruti
// to offer.
bool offersAnother(const QModelIndex &index)
{
    return !index.data(SwaraTableModel::kShrutisRole).value<QList<int>>().isEmpty();
}

} // namespace

void ShrutiDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    // The base draws the text and the selection first, so the arrow lies on top of them.
    QStyledItemDelegate::paint(painter, option, index);
    if (!offersAnother(index))
        return;
    // A small arrow at the cell's right: there is another shruti to choose.
    QStyleOption arrow;
    arrow.initFrom(option.widget);
    // A square half the row's height, 2 pixels in from the right edge and centred: in a 24-pixel
    // row, 12 pixels on a side, its top 6 pixels above the middle.
    const int side = option.rect.height() / 2;
    arrow.rect =
        QRect(option.rect.right() - side - 2, option.rect.center().y() - side / 2, side, side);
    arrow.palette = option.palette;
    // On a selected row the arrow takes the highlighted text's colour, so it stays visible on the
    // highlight.
    if (option.state & QStyle::State_Selected)
        arrow.palette.setColor(QPalette::ButtonText,
                               option.palette.color(QPalette::HighlightedText));
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, option.widget);
}

QSize ShrutiDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Every cell is widened by its height, room for the arrow and its margin whether or not the
    // cell shows one, so a column's width does not depend on which rows offer another shruti.
    size.rwidth() += size.height();
    return size;
}
