// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The Swaras window: the swaras of a raga, a thaat or all 22 shrutis at the
// musician's Sa, a row each, to read, hear, tune and take to practice.
//   the list (or a name typed) -> raga::scaleOf -> its usual shrutis, and
//   the musician's own (SwarasSettings) -> SwaraTableModel -> the table;
//   Enter, or a row's Play -> SwaraPlayer (Sa, the swara, both);
//   Aaroh, Avaroh -> SwaraPlayer at the pace set;
//   F2 on a row, or its Shruti cell -> the other shruti, kept for the raga;
//   "Practise this" -> practise(the set), which the main window routes.
// A second top-level window, as the Practice window is: the main one stays
// in use beside it. Keyboard only: Tab between the list, the table and the
// buttons, arrows in the table, Enter to play; Ctrl+C copies the table.

#include "raga/scale.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class SwaraPlayer;
class SwaraTableModel;

class SwarasWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SwarasWindow(QWidget *parent = nullptr);

    // Sa, which every Hz and every sound counts from: its frequency and its
    // name ("C♯3 (kali 1, 138.59 Hz)").
    void setSa(double frequency, const QString &name);
    // Places other controls (the drone's) at the foot of the window.
    void addControls(QWidget *controls);

    void choose(raga::Choice choice);
    // The set on show, at the shrutis chosen.
    const raga::SwaraSet &swaraSet() const;
    SwaraPlayer *player() const { return m_player; }

signals:
    // "Practise this": the set on show, as the targets to sing against.
    void practise(const raga::SwaraSet &set);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseTyped();
    void showScale();
    void playRow(int row);
    void playPhrase(bool up);
    void chooseShruti(int row);
    void keepShruti(int step, int shruti);
    void copyTable() const;
    void tell(const QString &words);

    SwaraTableModel *m_model;
    SwaraPlayer *m_player;
    std::vector<raga::Choice> m_choices; // as the list holds them
    raga::Choice m_kept;                 // as the settings hold it
    double m_sa = 261.63;
    QString m_saName;

    QComboBox *m_chooser;
    QLabel *m_about;
    QLabel *m_aaroh;
    QLabel *m_avaroh;
    QLabel *m_saLabel;
    QTableView *m_table;
    QPushButton *m_aarohButton;
    QPushButton *m_avarohButton;
    QSpinBox *m_pace;
    QPushButton *m_practise;
    QLabel *m_notice;
    QHBoxLayout *m_controls;
};
