// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QLineEdit;

// Tells how much of a paste the entry box left out: a paste beyond the box's
// length is cut by the box without a word. The notice shows beside the box,
// as its tooltip and a screen reader's description, until the next edit.
class PasteNotice : public QObject
{
    Q_OBJECT

public:
    explicit PasteNotice(QLineEdit *entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pasting();
    void tell(qsizetype cut);

    QLineEdit *m_entry;
};
