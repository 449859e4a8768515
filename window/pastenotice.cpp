// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/pastenotice.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

PasteNotice::PasteNotice(QLineEdit *entry)
    : QObject(entry)
    , m_entry(entry)
{
    m_entry->installEventFilter(this);
    // A notice on a paste is about the text before the next edit.
    connect(m_entry, &QLineEdit::textChanged, this, [this] {
        m_entry->setToolTip({});
        m_entry->setAccessibleDescription({});
    });
}

bool PasteNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entry && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
        pasting();
    return false; // the box pastes as it always does
}

void PasteNotice::pasting()
{
    const qsizetype kept = m_entry->text().size() - m_entry->selectedText().size();
    const qsizetype pasted = QGuiApplication::clipboard()->text().size();
    const qsizetype cut = kept + pasted - m_entry->maxLength();
    if (cut <= 0)
        return;
    // Said once the entry box has taken what fits.
    QMetaObject::invokeMethod(
        this, [this, cut] { tell(cut); }, Qt::QueuedConnection);
}

void PasteNotice::tell(qsizetype cut)
{
    const QString notice =
        tr("The pasted text was cut to the entry's %1 characters: its last %2 were left out")
            .arg(m_entry->maxLength())
            .arg(cut);
    m_entry->setToolTip(notice);
    m_entry->setAccessibleDescription(notice);
    QToolTip::showText(m_entry->mapToGlobal(QPoint(0, m_entry->height())), notice, m_entry);
}
