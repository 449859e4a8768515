// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The window's controls as the tests reach them: by the object names of the
// window's design, as a screen reader or a UI script would find them.

#include "window/helppanel.h"
#include "window/questionmark.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

struct Controls {
    explicit Controls(const QWidget *window)
        : Label1(find<QLabel>(window, "Label1"))
        , Label2(find<QLabel>(window, "Label2"))
        , txtFrac(find<QLineEdit>(window, "txtFrac"))
        , lblAns(find<QLabel>(window, "lblAns"))
        , Image1(find<QuestionMark>(window, "Image1"))
        , Picture1(find<HelpPanel>(window, "Picture1"))
        , cmdClose(find<QPushButton>(window, "cmdClose"))
    {}

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *txtFrac;
    QLabel *lblAns;
    QuestionMark *Image1;
    HelpPanel *Picture1;
    QPushButton *cmdClose;

    // An entry of the answer's menu, by the text the user reads.
    QAction *answerAction(const QString &text) const
    {
        for (QAction *action : lblAns->actions()) {
            if (action->text() == text)
                return action;
        }
        qFatal("the answer has no menu entry %s", qPrintable(text));
    }

private:
    template <typename Control> static Control *find(const QWidget *window, const char *name)
    {
        auto *control = window->findChild<Control *>(QLatin1String(name));
        if (!control)
            qFatal("the window has no %s", name);
        return control;
    }
};
