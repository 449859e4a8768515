// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/answermenu.h"

#include "window/actionlabelaccessible.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

AnswerMenu::AnswerMenu(QLabel *answer, QWidget *window)
    : QObject(window)
    , m_answer(answer)
    , m_copy(new QAction(tr("Copy"), answer))
    , m_copyDetails(new QAction(tr("Copy details"), answer))
    , m_play(new QAction(tr("Play"), window))
    , m_playAgainstEqualTemperament(new QAction(tr("Play against equal temperament"), window))
    , m_setSa(new QAction(tr("Set Sa\u2026"), window))
{
    // Ctrl+P works wherever the focus is in the window; the entry box uses
    // no Ctrl+P of its own. While Play is disabled the key goes on to the
    // window, which says why.
    m_play->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_play->setShortcutContext(Qt::WindowShortcut);
    window->addAction(m_play);
    m_setSa->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_setSa->setShortcutContext(Qt::WindowShortcut);
    window->addAction(m_setSa);

    answer->addActions({m_copy, m_copyDetails, m_play, m_playAgainstEqualTemperament, m_setSa});
    answer->setContextMenuPolicy(Qt::ActionsContextMenu);
    answer->setProperty("accessibleActions", true);
    ActionLabelAccessible::install();

    connect(m_copy, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(m_answer->text()); });
    connect(m_copyDetails, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(m_details); });
    connect(m_play, &QAction::triggered, this, &AnswerMenu::playTriggered);
    connect(m_playAgainstEqualTemperament, &QAction::triggered, this,
            &AnswerMenu::playAgainstEqualTemperamentTriggered);
    connect(m_setSa, &QAction::triggered, this, &AnswerMenu::setSaTriggered);
    setAnswered(false, false, false);
}

void AnswerMenu::setDetails(const QString &details) { m_details = details; }

void AnswerMenu::setAnswered(bool answered, bool playable, bool playableAgainstEqualTemperament)
{
    m_copy->setEnabled(answered);
    m_copyDetails->setEnabled(answered);
    m_play->setEnabled(answered && playable);
    m_playAgainstEqualTemperament->setEnabled(answered && playableAgainstEqualTemperament);
}
