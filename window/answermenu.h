// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAction;
class QLabel;
class QWidget;

// What can be done with the answer on display: Copy, Copy details, Play and
// Play against equal temperament, Practise... (Ctrl+L), which opens the
// Practice window, and Swaras... (Ctrl+T), which opens the Swaras window.
// They are the answer label's context menu
// and, for a screen reader, its accessible actions; Ctrl+P plays from
// anywhere in the window. Copy copies the answer; Copy details what the
// interval is, the answer and the words on it but for what Play does, as
// plain text. Both are enabled while there is an answer; each Play only
// while what it plays can be heard. "Set Sa..." (Ctrl+S, from anywhere in
// the window) is always there, and so is "Drone" (Ctrl+D), which the drone
// itself makes.
class AnswerMenu : public QObject
{
    Q_OBJECT

public:
    AnswerMenu(QLabel *answer, QWidget *window);

    void setAnswered(bool answered, bool playable, bool playableAgainstEqualTemperament);
    bool isAnswered() const;
    // What Copy details copies.
    void setDetails(const QString &details);
    // An entry of the menu's own (the drone's), before "Set Sa...", whose
    // shortcut then works wherever the focus is in the window.
    void addEntry(QAction *action);

    // Copy and Copy details, where the keys cannot reach them: in the entry
    // box, which takes Ctrl+C for itself. Nothing without an answer.
    void copy();
    void copyDetails();
    // Opens the menu below the answer, as the Menu key does.
    void popUp();

signals:
    void playTriggered();
    void playAgainstEqualTemperamentTriggered();
    void setSaTriggered();
    void showWordsTriggered();
    void practiseTriggered();
    void swarasTriggered();

private:
    QLabel *m_answer;
    QWidget *m_window;
    QString m_details;
    QAction *m_copy;
    QAction *m_copyDetails;
    QAction *m_play;
    QAction *m_playAgainstEqualTemperament;
    QAction *m_setSa;
    QAction *m_showWords;
    QAction *m_practise;
    QAction *m_swaras;
};
