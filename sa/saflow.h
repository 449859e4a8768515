// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class Player;
class QDialog;
class QWidget;
class SaDialog;
class SaModel;

// Setting Sa, from the key to the new Sa in use: opens the chooser beside
// the window (the answer and its words stay in view), hands each Sa chosen
// to the model to be heard (the drone retunes to it) until the chooser
// closes, sounds Sa for the chooser to check it and tells the chooser, and
// no one else, when that sound fails; applies what was chosen to the model,
// which keeps it, and says so in a message when it could not be kept, or
// goes back to Sa in use on Esc.
class SaFlow : public QObject
{
    Q_OBJECT

public:
    SaFlow(SaModel *sa, QWidget *window);

    // Opens the chooser, window-modal; the keyboard comes back to the window
    // when it closes.
    void open();
    // Other controls that the chooser shows, made afresh for each chooser
    // (as children of it): what is kept with Sa.
    void setControls(std::function<QWidget *(QDialog *chooser)> make);

signals:
    // The chooser is about to open: what sounds in the window may stop.
    void opening();

private:
    void soundSa(double frequency);
    void apply(double frequency, double reference);

    SaModel *m_sa;
    QWidget *m_window;
    Player *m_player; // Sa's check, the chooser's own sound
    QPointer<SaDialog> m_dialog;
    std::function<QWidget *(QDialog *chooser)> m_makeControls;
};
