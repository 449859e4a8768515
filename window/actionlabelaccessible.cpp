// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/actionlabelaccessible.h"

#include <QAction>
#include <QLabel>

namespace {

// Removes every '&' mnemonic marker, so "&Copy" becomes "Copy"; actionNames() and action() both
// use this form, so a name offered can always be looked up again.
QString plain(const QAction *action)
{
    QString text = action->text();
    return text.remove(QLatin1Char('&'));
}

// Returning null for any other object lets Qt try its other factories and its default interface.
QAccessibleInterface *factory(const QString & /*className*/, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    if (label && label->property("accessibleActions").toBool())
        return new ActionLabelAccessible(label);
    return nullptr;
}

} // namespace

ActionLabelAccessible::ActionLabelAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{}

QString ActionLabelAccessible::text(QAccessible::Text t) const
{
    // A label is named by what it shows; the caption beside it is its
    // "labelled by" relation, not its name.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const QLabel *>(widget())->text();
    return QAccessibleWidget::text(t);
}

QStringList ActionLabelAccessible::actionNames() const
{
    // The base class's names come first, then each enabled action of the label; disabled ones are
    // left out, as action() also skips them.
    QStringList names = QAccessibleWidget::actionNames();
    for (const QAction *action : widget()->actions())
        if (action->isEnabled())
            names.append(plain(action));
    return names;
}

void ActionLabelAccessible::doAction(const QString &actionName)
{
    // A label action of that name takes precedence over a base-class action with the same name.
    if (QAction *found = action(actionName))
        found->trigger();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList ActionLabelAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (const QAction *found = action(actionName))
        return {found->shortcut().toString(QKeySequence::NativeText)};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

QAction *ActionLabelAccessible::action(const QString &name) const
{
    for (QAction *candidate : widget()->actions())
        if (candidate->isEnabled() && plain(candidate) == name)
            return candidate;
    return nullptr;
}

void ActionLabelAccessible::install()
{
    // A function-local static runs its initialiser only once, so repeated install() calls register
    // the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
