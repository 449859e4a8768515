// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAction;
class QLabel;
class QWidget;

// What can be done with the answer on display: Copy, Copy details, Play and
// Play against equal temperament. They are the answer label's context menu
// and, for a screen reader, its accessible actions; Ctrl+P plays from
// anywhere in the window. Copy copies the answer; Copy details the answer
// and every line of the words on it, as plain text. Both are enabled while
// there is an answer; each Play only while what it plays can be heard. "Set
// Sa..." (Ctrl+S, from anywhere in the window) is always there.
class AnswerMenu : public QObject
{
    Q_OBJECT

public:
    AnswerMenu(QLabel *answer, QWidget *window);

    void setAnswered(bool answered, bool playable, bool playableAgainstEqualTemperament);

signals:
    void playTriggered();
    void playAgainstEqualTemperamentTriggered();
    void setSaTriggered();

private:
    QLabel *m_answer;
    QAction *m_copy;
    QAction *m_copyDetails;
    QAction *m_play;
    QAction *m_playAgainstEqualTemperament;
    QAction *m_setSa;
};
