// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/answerview.h"

#include "calc/description.h"
#include "sa/samodel.h"
#include "window/answermark.h"
#include "window/answermenu.h"
#include "window/intervalplayer.h"

#include <QLabel>
#include <QToolTip>

namespace {

// Words as a tooltip shows them: as rich text, which a tooltip wraps at a
// readable width (about 80 characters at most) at any scale, where a plain
// line runs on to the screen's edge; each of their lines starts a new one.
// A line of up to 80 characters is kept whole: Qt picks the width from the
// text's area, often narrower, and would break "392.44 Hz" off the line it
// ends; a longer line (a notice) wraps.
QString tooltipText(const QString &words)
{
    if (words.isEmpty())
        return {};
    constexpr qsizetype kWholeLine = 80;
    QStringList lines;
    for (const QString &line : words.split(QLatin1Char('\n'))) {
        lines.append(line.size() <= kWholeLine
                         ? QStringLiteral("<nobr>%1</nobr>").arg(line.toHtmlEscaped())
                         : line.toHtmlEscaped());
    }
    return QStringLiteral("<qt>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</qt>");
}

} // namespace

AnswerView::AnswerView(QLabel *field, AnswerMenu *menu, const SaModel *sa, QObject *parent)
    : QObject(parent)
    , m_field(field)
    , m_mark(new AnswerMark(field))
    , m_menu(menu)
    , m_sa(sa)
    , m_player(new IntervalPlayer(sa, this))
    , m_unsaidNotice(sa->notice())
{
    connect(m_player, &IntervalPlayer::failed, this, &AnswerView::soundFailed);
    connect(sa, &SaModel::changed, this, &AnswerView::saChanged);
}

AnswerWords AnswerView::wordsOn(const calc::Description &description,
                                const std::optional<calc::Description> &last) const
{
    return AnswerWords::of(description,
                           {m_sa->frequency(), m_sa->reference(), last ? &*last : nullptr});
}

void AnswerView::show(const calc::Description &description)
{
    hideWords(); // they speak of what was on display before
    m_words = wordsOn(description, m_lastAnswered);
    if (description.answer) {
        m_answeredBefore = std::move(m_lastAnswered);
        m_lastAnswered = description;
    }
    if (!description.answer) {
        // The field is left as it is (the edit that led to this text cleared
        // it); only the words say why there is no answer.
        showWords();
        popUpWords(m_words.text());
        return;
    }
    m_answer = description.answer;
    m_field->setText(QString::fromStdString(m_answer->text));
    m_mark->setMarked(m_words.misread);
    m_answerNotice = std::exchange(m_unsaidNotice, {});
    offerPlays();
    showWords();
    if (m_words.misread)
        popUpWords(m_words.text());
    emit answered(description);
}

void AnswerView::showWordsNow() { popUpWords(allWords()); }

void AnswerView::clear()
{
    m_player->stop();
    const bool hadAnswer = m_answer.has_value();
    m_answer.reset();
    m_words = {};
    m_answerNotice.clear();
    m_field->clear();
    m_mark->setMarked(false);
    m_menu->setAnswered(false, false, false);
    showWords();
    hideWords(); // they speak of the answer that has gone
    if (hadAnswer)
        emit answerGone();
}

void AnswerView::forgetLastAnswers()
{
    m_lastAnswered.reset();
    m_answeredBefore.reset();
}

void AnswerView::play(bool againstEqualTemperament)
{
    if (!m_answer)
        return;
    if (againstEqualTemperament)
        m_player->playAgainstEqualTemperament(*m_answer);
    else
        m_player->play(*m_answer);
}

void AnswerView::stopSound() { m_player->stop(); }

void AnswerView::tellNotice()
{
    if (m_unsaidNotice.isEmpty() || m_answer)
        return;
    m_field->setToolTip(tooltipText(m_unsaidNotice));
    m_field->setAccessibleDescription(m_unsaidNotice);
    popUpWords(m_unsaidNotice);
}

void AnswerView::addNotice(const QString &notice)
{
    if (notice.isEmpty())
        return;
    if (!m_unsaidNotice.isEmpty())
        m_unsaidNotice += QLatin1Char('\n');
    m_unsaidNotice += notice;
}

void AnswerView::offerPlays()
{
    const IntervalPlayer::Offer offer = m_player->offer(*m_answer);
    m_menu->setAnswered(true, offer.play, offer.againstEqualTemperament);
    m_words.sound = offer.words;
    if (!m_answerNotice.isEmpty())
        m_words.sound += QLatin1Char('\n') + m_answerNotice;
}

void AnswerView::setDroneWords(const QString &words, bool failure)
{
    const bool news = words != m_droneWords;
    m_droneWords = words;
    showWords();
    if (failure && news && !words.isEmpty())
        popUpWords(words);
}

QString AnswerView::allWords() const
{
    QString words = m_words.text();
    if (!m_droneWords.isEmpty())
        words += (words.isEmpty() ? QString() : QStringLiteral("\n")) + m_droneWords;
    return words;
}

void AnswerView::showWords()
{
    const QString words = allWords();
    m_field->setToolTip(tooltipText(words));
    m_field->setAccessibleDescription(words);
    m_menu->setDetails(m_words.details());
}

void AnswerView::popUpWords(const QString &words)
{
    QToolTip::showText(m_field->mapToGlobal(QPoint(0, m_field->height())), tooltipText(words),
                       m_field);
}

void AnswerView::hideWords()
{
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

void AnswerView::soundFailed(const QString &message)
{
    if (!m_answer) // the answer went while the sound was tried
        return;
    m_words.sound = message;
    showWords();
    popUpWords(m_words.text());
}

void AnswerView::saChanged()
{
    // Why the new Sa could not be kept, or nothing: a notice on the old one
    // is no longer true.
    m_unsaidNotice = m_sa->notice();
    if (!m_answer || !m_lastAnswered)
        return;
    m_answerNotice = std::exchange(m_unsaidNotice, {});
    m_words = wordsOn(*m_lastAnswered, m_answeredBefore); // the pitch from the new Sa
    offerPlays();
    showWords();
}
