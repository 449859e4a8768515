// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QGraphicsEffect>

class QLabel;

// The mark on an answer that is not that of the text as typed (the reading
// passed something over: "3/2 4/3" is 3/2/3), so that it is never taken for
// a plain answer at a glance: a frame in a warning colour around the field,
// and a wavy line under the number, as a spelling checker marks a word. The
// field keeps its dark text on white under any theme, so the mark keeps its
// contrast too. Drawn over the field's own painting, so the field stays the
// same widget to a screen reader and to the mouse.
class AnswerMark : public QGraphicsEffect
{
    Q_OBJECT

public:
    // Installs itself on `field`, unmarked.
    explicit AnswerMark(QLabel *field);

    void setMarked(bool marked);
    bool isMarked() const { return isEnabled(); }

    // Dark orange: against white, as dark as the black text is to a reader
    // who cannot tell red from green, and unlike any theme's selection.
    static constexpr QColor kColour = QColor(0xb3, 0x40, 0x00);

protected:
    void draw(QPainter *painter) override;

private:
    QLabel *m_field;
};
