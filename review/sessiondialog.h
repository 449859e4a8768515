// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// "Open session…": the sessions kept, newest first, each with when it
// started, its length and its Sa; one opened (Enter, a double click, Open)
// or deleted (Delete, Delete…), never without a question that names it.

#include "session/sessionlist.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

class SessionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SessionDialog(const QString &folder, QWidget *parent = nullptr);

    // The session to open, once the dialog is accepted.
    std::optional<session::SavedSession> chosen() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void list();
    void choiceMoved();
    void deleteChosen();

    QString m_folder;
    QList<session::SavedSession> m_sessions;
    QTreeWidget *m_list;
    QLabel *m_empty;
    QPushButton *m_open;
    QPushButton *m_delete;
};
