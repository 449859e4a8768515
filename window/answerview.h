// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "calc/cents.h"
#include "calc/description.h"
#include "words/answerwords.h"

#include <QObject>
#include <QString>

#include <optional>

class AnswerMark;
class AnswerMenu;
class IntervalPlayer;
class QLabel;
class SaModel;

// The answer on display and everything that belongs to it: the answer field,
// the words on it (its tooltip, what a screen reader reads as its
// description, and popped up beside it where they must be seen at once: why
// there is no answer, how a misread answer was read, a failed sound), the
// mark on a misread answer, the state of its menu, and its sound: Play
// sounds it, from Sa, and a failure of that sound is told on it, and on no
// other answer.
class AnswerView : public QObject
{
    Q_OBJECT

public:
    AnswerView(QLabel *field, AnswerMenu *menu, const SaModel *sa, QObject *parent = nullptr);

    // Shows an entry's answer and its words, or the words on why it has none.
    // An answer to a text that was read otherwise than typed is marked, and
    // its words, which open with how it was read, pop up at once.
    void show(const calc::Description &description);
    // Pops up the words on the answer, or on why there is none, at once.
    void showWordsNow();
    // Takes the answer and its words away, and stops its sound.
    void clear();
    // The next answer's words say no step from the last one (Esc).
    void forgetLastAnswers();
    bool hasAnswer() const { return m_answer.has_value(); }
    // Sounds the answer on display, if it can sound, or says why not.
    void play(bool againstEqualTemperament);
    void stopSound();
    // A notice on Sa that the user has not been told yet (a stored Sa set
    // aside) is popped up beside the field at once.
    void tellNotice();
    // Another notice to tell with Sa's (a stored choice of the drone's set
    // aside).
    void addNotice(const QString &notice);
    // The drone's words, under the answer's (they stay when the answer
    // goes). New words on a `failure` are popped up beside the field at
    // once: a drone that stopped by itself must be seen to have.
    void setDroneWords(const QString &words, bool failure);

signals:
    // A new answer is on display (the Practice window's target).
    void answered(const calc::Description &description);
    // The answer on display went, and none is there now.
    void answerGone();

private:
    AnswerWords wordsOn(const calc::Description &description,
                        const std::optional<calc::Description> &last) const;
    // Offers each Play of the answer that can sound, and puts what they do,
    // and any notice on Sa, into its words.
    void offerPlays();
    // The answer's words, then the drone's: what the tooltip, a screen
    // reader and Ctrl+I give.
    QString allWords() const;
    void showWords();
    // Shows words at once, beside the answer field.
    void popUpWords(const QString &words);
    void hideWords();
    void soundFailed(const QString &message);
    void saChanged();

    QLabel *m_field;
    AnswerMark *m_mark;
    AnswerMenu *m_menu;
    const SaModel *m_sa;
    IntervalPlayer *m_player;
    std::optional<calc::Answer> m_answer;
    AnswerWords m_words;
    // The entry answered last, which the words on the next answer measure
    // from, and the one answered before it (what the words on the last
    // measure from).
    std::optional<calc::Description> m_lastAnswered;
    std::optional<calc::Description> m_answeredBefore;
    // A notice on Sa not yet said in the words of an answer, and the one said
    // in the words of the answer on display.
    QString m_unsaidNotice;
    QString m_answerNotice;
    QString m_droneWords;
};
