// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A session's summary beside its trace: a row a swara sung, with the time on
// it, its median offset and its share within ten cents, and what those are
// measured from (SessionSummary). Ctrl+C, or Copy in its menu, copies the
// whole table as lines of tab-separated cells, which a spreadsheet or a
// message takes as they are.

#include <QTableWidget>

namespace session {
class SessionSummary;
}

class SummaryTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit SummaryTable(QWidget *parent = nullptr);

    void showSummary(const session::SessionSummary &summary);
    // The table as Ctrl+C copies it.
    const QString &text() const { return m_text; }
    void copy() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_text;
};
