// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "review/summarytable.h"

#include "session/sessionsummary.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

// The columns come from SessionSummary::headers(), the same source as the cells that showSummary
// fills.
SummaryTable::SummaryTable(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("sessionSummary"));
    setAccessibleName(tr("Summary of the session"));
    setAccessibleDescription(tr("For each swara sung: the time on it, its median offset, the "
                                "share of that time within ten cents, and what they are "
                                "measured from. Ctrl+C copies the table"));
    setToolTip(tr("Each swara sung: the time on it, its median offset in cents and the share of "
                  "that time within \u00b110 cents of its target, where one was set on it, or "
                  "of its own ratio. Ctrl+C copies the table"));
    // The table is read-only and selects whole rows; Tab leaves it rather than moving from cell to
    // cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setColumnCount(static_cast<int>(session::SessionSummary::headers().size()));
    setHorizontalHeaderLabels(session::SessionSummary::headers());
}

void SummaryTable::showSummary(const session::SessionSummary &summary)
{
    const auto &rows = summary.rows();
    // The header labels are kept; the row count follows the summary, and is 0 for an empty one.
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QStringList cells =
            session::SessionSummary::cells(rows[static_cast<std::size_t>(row)]);
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            // Figures line up on the right, names on the left.
            if (column >= 1 && column <= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(row, column, item);
        }
    }
    resizeColumnsToContents();
    // What is copied is the summary's own text, kept with the rows, so a copy takes every row
    // whatever is selected.
    m_text = summary.text();
}

void SummaryTable::copy() const { QApplication::clipboard()->setText(m_text); }

QSize SummaryTable::sizeHint() const
{
    // Sized in text lines: with a 16-pixel line, 384 by 192 pixels.
    const int line = fontMetrics().height();
    return {line * 24, line * 12};
}

void SummaryTable::keyPressEvent(QKeyEvent *event)
{
    // The copy key is taken before QTableWidget sees it, so Ctrl+C copies the whole summary.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void SummaryTable::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    // The shortcut is shown beside the entry; exec blocks until an entry is chosen or the menu is
    // dismissed.
    menu.addAction(tr("&Copy the summary"), QKeySequence::Copy, this, &SummaryTable::copy);
    menu.exec(event->globalPos());
    // Accepting the event keeps the menu request from going on to the parent widget.
    event->accept();
}
