// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/practicefigures.h"

#include "words/heardwords.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// The dash that a figure shows when there is nothing to show. m_heard, m_swara and m_fromTarget
// fall back to it, while the small print is left empty.
const QString kNothing = QStringLiteral("\u2014");

// A figure of `lines` lines at `scale` times the window's font: its size is
// its own, whatever it says, and what is too long for a line wraps.
QLabel *figure(const QString &objectName, const QString &name, double scale, bool bold, int lines,
               QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // A font set in pixels reports no positive point size, so its pixel size is scaled instead: at
    // scale 1.4, 20 px becomes 28 px.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(static_cast<int>(font.pixelSize() * scale));
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(lines > 1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ignored across, so the text's width never widens its column and both columns keep their
    // equal share. Fixed down, so the height set next holds.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height fits exactly `lines` lines plus the last line's descent, whatever the text: at a
    // line spacing of 20 px and a descent of 4 px, two lines give 44 px.
    label->setFixedHeight(label->fontMetrics().lineSpacing() * lines +
                          label->fontMetrics().descent());
    return label;
}

// Shows a figure, and gives a screen reader the same as its description,
// under the figure's fixed name.
void showFigure(QLabel *label, const QString &text)
{
    // Text that is unchanged is left alone, so a reading repeated many times a second does not set
    // the label and its description again.
    if (label->text() == text)
        return;
    label->setText(text);
    label->setAccessibleDescription(text);
}

} // namespace

PracticeFigures::PracticeFigures(QWidget *parent)
    : QWidget(parent)
    , m_heard(figure(QStringLiteral("pitchHeard"), tr("Pitch heard"), 2.4, true, 1, this))
    , m_swara(figure(QStringLiteral("swaraHeard"), tr("Swara heard"), 1.4, true, 2, this))
    , m_shruti(figure(QStringLiteral("shrutiHeard"), tr("Shruti heard"), 1.0, false, 2, this))
    , m_hertz(figure(QStringLiteral("frequencyHeard"), tr("Frequency heard"), 1.0, false, 1, this))
    , m_sa(figure(QStringLiteral("saLabel"), tr("Sa"), 1.0, false, 1, this))
    , m_target(figure(QStringLiteral("target"), tr("Target"), 1.0, false, 2, this))
    , m_fromTarget(figure(QStringLiteral("fromTarget"), tr("From target"), 1.4, true, 2, this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_heard, 0, 0);
    layout->addWidget(m_swara, 1, 0);
    layout->addWidget(m_shruti, 2, 0);
    layout->addWidget(m_hertz, 3, 0);
    layout->addWidget(m_sa, 0, 1);
    layout->addWidget(m_target, 1, 1);
    // From target spans rows 2 and 3 and sits at their top, beside the shruti and the frequency.
    layout->addWidget(m_fromTarget, 2, 1, 2, 1, Qt::AlignTop);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    showNothing();
}

void PracticeFigures::setSa(const QString &name)
{
    // An empty name gives empty text, so "Sa:" never shows alone.
    showFigure(m_sa, name.isEmpty() ? QString() : tr("Sa: %1").arg(name));
}

void PracticeFigures::setTarget(const QString &words) { showFigure(m_target, words); }

void PracticeFigures::showHeard(const HeardWords &words)
{
    if (words.cents.isEmpty()) {
        showNothing();
        return;
    }
    showFigure(m_heard, words.cents);
    // showFigure has just set the plain description. A moving pitch then gets ", moving" added,
    // even when the text itself was unchanged and showFigure returned early.
    if (m_moving)
        m_heard->setAccessibleDescription(tr("%1, moving").arg(words.cents));
    showFigure(m_swara, words.swara);
    showFigure(m_shruti, words.shruti);
    showFigure(m_hertz, words.hertz);
    showFigure(m_fromTarget, words.fromTarget.isEmpty() ? kNothing : words.fromTarget);
}

void PracticeFigures::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    // Only the heard figures are dimmed, with the palette's placeholder colour; Sa, the target and
    // the distance keep their usual colour.
    for (QLabel *label : {m_heard, m_swara, m_shruti, m_hertz})
        label->setForegroundRole(moving ? QPalette::PlaceholderText : QPalette::WindowText);
    m_heard->setAccessibleDescription(moving ? tr("%1, moving").arg(m_heard->text())
                                             : m_heard->text());
}

void PracticeFigures::showNothing()
{
    // The figures stop moving first, so the dashes are never dimmed and m_heard's description is
    // plain before showFigure sets the dash.
    setMoving(false);
    for (QLabel *label : {m_heard, m_swara, m_fromTarget})
        showFigure(label, kNothing);
    for (QLabel *label : {m_shruti, m_hertz})
        showFigure(label, {});
}
