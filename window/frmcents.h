// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The one window. The flow of a calculation:
//   Enter in txtFrac -> calc::describeEntry(entry text) -> ratio value -> cents
//   -> answer text in lblAns, with words on the interval in its tooltip (or,
//   with no answer, words on why);
// every change of txtFrac clears lblAns (and stops a sound), so an answer on
// display always belongs to the text above it. Esc anywhere in the window
// clears the entry. Play (Ctrl+P, or the answer's menu) sounds the interval
// on display, from the user's Sa (Ctrl+S sets it). The controls keep the
// design's names as their object names.

#include "calc/cents.h"
#include "calc/description.h"
#include "window/answerwords.h"

#include <QWidget>

#include <optional>

class AnswerMenu;
class HelpPanel;
class IntervalPlayer;
class KeyPreview;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QuestionMark;

class FrmCents : public QWidget
{
    Q_OBJECT

public:
    explicit FrmCents(QWidget *parent = nullptr);

    // Shows the window, then puts the keyboard focus into the entry box.
    void load();

    // The window's two client sizes: compact at start and after Close,
    // expanded while the help panel is in view.
    static QSize compactSize();
    QSize expandedSize() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frmCentsKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void txtFracKeyDown(const QKeyEvent &event);
    void txtFracChange();
    // A paste beyond the entry box's length is cut by the box; the user is
    // told how much of it was left out.
    void tellWhereAPasteIsCut();
    // Shows an entry's answer and its words, or the words on why it has none.
    void showAnswer(const calc::Description &description);
    AnswerWords wordsOn(const calc::Description &description,
                        const std::optional<calc::Description> &last);
    void clearAnswer();
    void showWords();
    // Shows words at once, beside the answer field.
    void popUpWords(const QString &words);
    void hideWords();
    // Offers each Play of the answer on display that can sound, and says in
    // its words what they do.
    void offerPlays();
    // Opens the chooser of Sa; useSa takes what it chose.
    void setSa();
    void useSa(double frequency, double reference);
    void play(bool againstEqualTemperament);
    void soundFailed(const QString &message);
    void image1Click();
    void cmdCloseClick();
    void panelTakesFocus(bool inView);
    // Moves the window, as little as needed, so that the help panel lies on
    // the screen; Close moves it back.
    void keepOnScreen();

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *txtFrac;
    QLabel *lblAns;
    QuestionMark *Image1;
    HelpPanel *Picture1;
    QPushButton *cmdClose;

    KeyPreview *m_keyPreview;
    AnswerMenu *m_answerMenu;
    IntervalPlayer *m_player;
    // The answer on display, and the words on it.
    std::optional<calc::Answer> m_answer;
    AnswerWords m_words;
    // The entry answered last, which the words on the next answer measure
    // from, and the one answered before it (what the words on the last
    // measure from); Esc forgets them.
    std::optional<calc::Description> m_lastAnswered;
    std::optional<calc::Description> m_answeredBefore;
    // Where the window was before the help panel moved it, and where to.
    std::optional<QPoint> m_placeBeforeHelp;
    QPoint m_placeOfHelp;
};
