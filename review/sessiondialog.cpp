// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "review/sessiondialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The session list is filled at once, by the call to list() at the end; chosen() then gives the
// row that is current when the dialog closes.
SessionDialog::SessionDialog(const QString &folder, QWidget *parent)
    : QDialog(parent)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("sessionDialog"));
    setWindowTitle(tr("Open Session"));
    auto *heading = new QLabel(tr("&Sessions kept, the newest first:"), this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("sessions"));
    m_list->setAccessibleName(tr("Sessions kept"));
    m_list->setAccessibleDescription(
        tr("Each with when it started, its length and its Sa. Enter opens it, Delete deletes it"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({tr("Started"), tr("Length"), tr("Sa")});
    m_list->header()->setStretchLastSection(true);
    // The heading's mnemonic, Alt+S, moves the focus to the list, and a screen reader names the
    // list by the heading.
    heading->setBuddy(m_list);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("noSessions"));
    m_empty->setWordWrap(true);
    // The message can be selected with the mouse, so that the folder named in it can be copied.
    m_empty->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_open = buttons->addButton(tr("&Open"), QDialogButtonBox::AcceptRole);
    m_open->setObjectName(QStringLiteral("openSession"));
    m_open->setToolTip(tr("Shows the session in the Practice window, to play it back (Enter)"));
    m_delete = buttons->addButton(tr("&Delete\u2026"), QDialogButtonBox::ActionRole);
    m_delete->setObjectName(QStringLiteral("deleteSession"));
    m_delete->setToolTip(tr("Deletes the session's recording and its readings, once you say "
                            "yes (Delete)"));
    // Open is the default button, so Enter accepts the dialog; Close has the reject role, so
    // Escape and Close reject it.
    m_open->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Delete has no accept or reject role, so the dialog stays open after it and shows the list
    // read again.
    connect(m_delete, &QPushButton::clicked, this, &SessionDialog::deleteChosen);
    connect(m_list, &QTreeWidget::itemActivated, this, &QDialog::accept);
    // Open and Delete are enabled only while some row is current.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &SessionDialog::choiceMoved);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_empty);
    layout->addWidget(buttons);
    const int line = fontMetrics().height();
    // Sized in text lines, so that it grows with the font: with a 16-pixel line it is 544 by 320
    // pixels.
    resize(line * 34, line * 20);
    list();
}

void SessionDialog::list()
{
    // Keeps the index of the row that was current, so that after a deletion the next row takes its
    // place. With no current row the index is -1, which becomes 0, as on the first call.
    const int row = std::max(0, m_list->indexOfTopLevelItem(m_list->currentItem()));
    // The list is read again from the folder each time. m_sessions and the rows of m_list are kept
    // in the same order, because chosen() finds a session by its row index.
    m_sessions = session::SessionList::in(m_folder);
    m_list->clear();
    for (const session::SavedSession &saved : m_sessions) {
        auto *item = new QTreeWidgetItem(m_list, {saved.startedWords(), saved.lengthWords(),
                                                  saved.sa.isEmpty() ? tr("unknown") : saved.sa});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Only Started and Length are fitted to their text; Sa, the last section, stretches over the
    // rest.
    for (int column = 0; column < 2; ++column)
        m_list->resizeColumnToContents(column);
    m_empty->setText(tr("No sessions kept in %1 yet: switch Record on in the Practice window to "
                        "keep one.")
                         .arg(QDir::toNativeSeparators(m_folder)));
    m_empty->setVisible(m_sessions.isEmpty());
    // The kept row is clamped to the new last row. With 5 sessions and row 4 deleted, 4 are left
    // and min(4, 3) gives row 3.
    if (!m_sessions.isEmpty())
        m_list->setCurrentItem(
            m_list->topLevelItem(std::min(row, m_list->topLevelItemCount() - 1)));
    m_list->setFocus();
    // Called directly, so that the buttons match the list even where no signal came, as when the
    // list is empty.
    choiceMoved();
}

void SessionDialog::choiceMoved()
{
    const bool any = m_list->currentItem() != nullptr;
    m_open->setEnabled(any);
    m_delete->setEnabled(any);
}

std::optional<session::SavedSession> SessionDialog::chosen() const
{
    // The index is -1 with no current row. Checking it against m_sessions also covers a list that
    // holds fewer sessions than rows.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_sessions.size())
        return std::nullopt;
    return m_sessions.at(row);
}

void SessionDialog::deleteChosen()
{
    const std::optional<session::SavedSession> saved = chosen();
    // With no current row, as on an empty list reached by the Delete key, nothing happens.
    if (!saved)
        return;
    // The question and any warning name the session as its row does: by its start, its length and
    // its Sa.
    const QString name = tr("%1 (%2, Sa %3)")
                             .arg(saved->startedWords(), saved->lengthWords(),
                                  saved->sa.isEmpty() ? tr("unknown") : saved->sa);
    const auto answer = QMessageBox::question(
        this, tr("Delete Session"),
        tr("Delete the session of %1? Its recording and its readings are deleted for good.")
            .arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // remove gives a reason only where the session was not deleted wholly. The list is read again
    // either way, so a session left in part shows as it now is.
    if (const std::optional<QString> why = session::SessionList::remove(*saved))
        QMessageBox::warning(
            this, tr("Delete Session"),
            tr("The session of %1 could not be deleted wholly:\n%2").arg(name, *why));
    list();
}

void SessionDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        // Only a bare Delete deletes; with Shift or another modifier the key goes on to QDialog.
        if (event->modifiers() == Qt::NoModifier) {
            deleteChosen();
            return;
        }
        break;
    default:
        break;
    }
    // Every other key goes to QDialog, Enter and Escape among them, which accept or reject the
    // dialog.
    QDialog::keyPressEvent(event);
}
