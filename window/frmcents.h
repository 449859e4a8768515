// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The one window: its layout and its keys; the rest it hands to the classes
// named for it. The flow of a calculation:
//   Enter in the entry -> calc::describeEntry(entry text) -> ratio value ->
//   cents -> the answer and its words, in the answer field (AnswerView);
// every change of the entry clears the answer (and stops its sound), so an
// answer on display always belongs to the text above it. Esc anywhere in the
// window clears the entry. Play (Ctrl+P, or the answer's menu) sounds the
// interval on display from Sa (SaModel), which Ctrl+S sets (SaFlow); Ctrl+L
// opens the Practice window (PracticeLink), whose target is the answer;
// Ctrl+T opens the Swaras window (SwarasLink), a raga's swaras at Sa, whose
// "Practise this" makes them the Practice window's target until an answer
// comes again;
// Ctrl+D plays the tanpura drone on Sa (Drone) until it is pressed again or
// the window closes. The controls keep the design's names (txtFrac, lblAns,
// ...) as their object names.

#include "window/screenfit.h"

#include <QWidget>

class AnswerMenu;
class AnswerView;
class Drone;
class HelpPanel;
class KeyPreview;
class MenuKey;
class PracticeLink;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QuestionMark;
class SaFlow;
class SaModel;
class SwarasLink;

class FrmCents : public QWidget
{
    Q_OBJECT

public:
    explicit FrmCents(QWidget *parent = nullptr);

    // Shows the window, then puts the keyboard focus into the entry box.
    void load();
    // The drone, for the other windows that offer it.
    Drone *drone() const { return m_drone; }

    // The window's two client sizes: compact at start and after Close,
    // expanded while the help panel is in view.
    static QSize compactSize();
    QSize expandedSize() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Every key, wherever the focus is in the window, before the control's
    // own handling; and the entry's.
    void windowKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void entryKeyDown(const QKeyEvent &event);
    void entryChanged();
    // Shows the answer of the entry's text, or why it has none.
    void answerEntry();
    void play(bool againstEqualTemperament);
    // The words on the answer at once (Ctrl+I).
    void showWords();
    void openHelp();
    void closeHelp();
    void helpTakesFocus(bool inView);

    QLabel *m_entryCaption;     // Label1
    QLabel *m_answerCaption;    // Label2
    QLineEdit *m_entry;         // txtFrac
    QLabel *m_answerField;      // lblAns
    QuestionMark *m_helpButton; // Image1
    HelpPanel *m_helpPanel;     // Picture1
    QPushButton *m_closeHelp;   // cmdClose

    KeyPreview *m_keyPreview;
    SaModel *m_sa;
    AnswerMenu *m_answerMenu;
    AnswerView *m_answer;
    MenuKey *m_menuKey;
    SaFlow *m_saFlow;
    Drone *m_drone;
    PracticeLink *m_practice; // its window offers the drone too
    SwarasLink *m_swaras;     // and so does this one
    ScreenFit m_screenFit;    // for the help panel
    bool m_noticeTold = false;
};
