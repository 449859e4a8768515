// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAction;
class QLabel;
class QWidget;

// What can be done with the answer on display: Copy, Play and Play against
// equal temperament. They are the answer label's context menu and, for a
// screen reader, its accessible actions; Ctrl+P plays from anywhere in the
// window. Copy is enabled while there is an answer; each Play only while
// what it plays can be heard.
class AnswerMenu : public QObject
{
    Q_OBJECT

public:
    AnswerMenu(QLabel *answer, QWidget *window);

    void setAnswered(bool answered, bool playable, bool playableAgainstEqualTemperament);

signals:
    void playTriggered();
    void playAgainstEqualTemperamentTriggered();

private:
    QLabel *m_answer;
    QAction *m_copy;
    QAction *m_play;
    QAction *m_playAgainstEqualTemperament;
};
