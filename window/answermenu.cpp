// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/answermenu.h"

#include "window/actionlabelaccessible.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QWidget>

AnswerMenu::AnswerMenu(QLabel *answer, QWidget *window)
    : QObject(window)
    , m_answer(answer)
    , m_window(window)
    , m_copy(new QAction(tr("Copy"), answer))
    , m_copyDetails(new QAction(tr("Copy details"), answer))
    , m_play(new QAction(tr("Play"), window))
    , m_playAgainstEqualTemperament(new QAction(tr("Play against equal temperament"), window))
    , m_setSa(new QAction(tr("Set Sa\u2026"), window))
    , m_showWords(new QAction(tr("Show the words on the answer"), window))
    , m_practise(new QAction(tr("Practise\u2026"), window))
    , m_swaras(new QAction(tr("Swaras\u2026"), window))
{
    // Window-wide keys. The entry box takes Ctrl+C for its own copy
    // wherever it has the focus, selection or not: the window calls copy()
    // there when it has nothing selected.
    const auto windowKey = [window](QAction *action, const QKeySequence &key) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    };
    windowKey(m_copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    windowKey(m_copyDetails, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    windowKey(m_showWords, QKeySequence(Qt::CTRL | Qt::Key_I));
    // Ctrl+P works wherever the focus is in the window; the entry box uses
    // no Ctrl+P of its own. While Play is disabled the key goes on to the
    // window, which says why.
    windowKey(m_play, QKeySequence(Qt::CTRL | Qt::Key_P));
    windowKey(m_setSa, QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+L, for listening: the Practice window opens, or comes to the
    // front, from anywhere in the window.
    windowKey(m_practise, QKeySequence(Qt::CTRL | Qt::Key_L));
    // Ctrl+T, for the table of a raga's swaras: from the Practice window too,
    // which has no key of its own for it, and from the Swaras window itself,
    // which it brings to the front.
    windowKey(m_swaras, QKeySequence(Qt::CTRL | Qt::Key_T));
    m_swaras->setShortcutContext(Qt::ApplicationShortcut);

    answer->addActions({m_copy, m_copyDetails, m_play, m_playAgainstEqualTemperament, m_setSa,
                        m_practise, m_swaras});
    answer->setContextMenuPolicy(Qt::ActionsContextMenu);
    answer->setProperty("accessibleActions", true);
    ActionLabelAccessible::install();

    connect(m_copy, &QAction::triggered, this, &AnswerMenu::copy);
    connect(m_copyDetails, &QAction::triggered, this, &AnswerMenu::copyDetails);
    connect(m_showWords, &QAction::triggered, this, &AnswerMenu::showWordsTriggered);
    connect(m_play, &QAction::triggered, this, &AnswerMenu::playTriggered);
    connect(m_playAgainstEqualTemperament, &QAction::triggered, this,
            &AnswerMenu::playAgainstEqualTemperamentTriggered);
    connect(m_setSa, &QAction::triggered, this, &AnswerMenu::setSaTriggered);
    connect(m_practise, &QAction::triggered, this, &AnswerMenu::practiseTriggered);
    connect(m_swaras, &QAction::triggered, this, &AnswerMenu::swarasTriggered);
    setAnswered(false, false, false);
}

void AnswerMenu::setDetails(const QString &details) { m_details = details; }

bool AnswerMenu::isAnswered() const { return m_copy->isEnabled(); }

void AnswerMenu::copy()
{
    if (isAnswered())
        QGuiApplication::clipboard()->setText(m_answer->text());
}

void AnswerMenu::copyDetails()
{
    if (isAnswered())
        QGuiApplication::clipboard()->setText(m_details);
}

void AnswerMenu::popUp()
{
    auto *menu = new QMenu(m_answer);
    menu->setObjectName(QStringLiteral("answerMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(m_answer->actions());
    menu->popup(m_answer->mapToGlobal(QPoint(0, m_answer->height())));
}

void AnswerMenu::addEntry(QAction *action)
{
    m_answer->insertAction(m_setSa, action);
    m_window->addAction(action);
}

void AnswerMenu::setAnswered(bool answered, bool playable, bool playableAgainstEqualTemperament)
{
    m_copy->setEnabled(answered);
    m_copyDetails->setEnabled(answered);
    m_play->setEnabled(answered && playable);
    m_playAgainstEqualTemperament->setEnabled(answered && playableAgainstEqualTemperament);
}
