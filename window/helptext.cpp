// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/helptext.h"

QStringList helpLines()
{
    return {
        QStringLiteral(" Enter a fraction (like 5/4) and press Enter key."),
        QStringLiteral(" You will get the cent value of the fraction."),
        QStringLiteral(" Cent value is calculated as log(fraction) X 1200/log(2)"),
        QStringLiteral(" Common values: Note pa 701.96. Suddha Madhyam 498.05."),
        QStringLiteral(" Upper Sa is 1200 dividing the octave into 12 notes of"),
        QStringLiteral(" 100 cents in the equally tempered scale. Press Esc"),
        QStringLiteral(" to clear the fraction window"),
        QString(),
        // The design leaves these to the program: where the rest is found.
        QStringLiteral(" Hover over the answer, or press Ctrl+I, for more on it."),
        QStringLiteral(" Right-click it, or press the Menu key, to copy or play it."),
        QStringLiteral(" Ctrl+P plays it from Sa; Ctrl+S sets Sa. Ctrl+C copies it."),
        QString(),
        QStringLiteral(" More in the manual: man veltrane"),
    };
}
