// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The one window. The flow of a calculation:
//   Enter in txtFrac -> getval(entry text) -> ratio value -> cents -> answer text
//   in lblAns (and words on the interval in its tooltip),
// and every change of txtFrac clears lblAns (and stops a sound), so an answer
// on display always belongs to the text above it. Esc anywhere in the window
// clears the entry. Play (Ctrl+P, or the answer's menu) sounds the interval
// on display.

#include <QWidget>

class HelpPanel;
class Player;
class QAction;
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

    // The ratio value of an entry text; it touches nothing of the window.
    static float getval(const QString &x);

    // The window's two client sizes: compact at start and after Close,
    // expanded while the help panel is in view.
    static QSize compactSize();
    QSize expandedSize() const;

    // The controls, named as in the window's design.
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *txtFrac;
    QLabel *lblAns;
    QuestionMark *Image1;
    HelpPanel *Picture1;
    QPushButton *cmdClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // The window's look at every key before the focused control gets it.
    virtual void previewKeyDown(const QKeyEvent &event);

private:
    void txtFracKeyDown(const QKeyEvent &event);
    // The answer field's text, and the words on it for its tooltip and a
    // screen reader's description.
    void showAnswer(const QString &answer, const QString &insight);
    void image1Click();
    void cmdCloseClick();
    // Sounds the interval on display: from Sa, or against its nearest
    // equal-tempered neighbour.
    void playAnswer(bool againstEqualTemperament);
    // The last line of the answer's tooltip, which speaks of its sound.
    void setSoundNote(const QString &note);
    void panelTakesFocus(bool inView);

    QAction *m_copyAnswer;
    QAction *m_play;
    QAction *m_playAgainstEqualTemperament;
    Player *m_player;
};
