// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

class QLabel;

// A label as a screen reader sees it (its text as its name, its tooltip as its
// description, the caption that names it), with the label's own actions (what
// its context menu offers, such as Play) as accessible actions, so that a
// screen reader user can reach them too.
class ActionLabelAccessible : public QAccessibleWidget
{
public:
    explicit ActionLabelAccessible(QLabel *label);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // Makes labels marked with the property "accessibleActions" use this.
    static void install();

private:
    QAction *action(const QString &name) const;
};
