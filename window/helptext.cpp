// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/helptext.h"

#include "veltrane_config.h"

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
        QStringLiteral(" Veltrane, a cents calculator for musicians"),
        QStringLiteral(" For more about Veltrane, visit its home page:"),
        QStringLiteral(" ") + QStringLiteral(VELTRANE_HOMEPAGE),
        QString(),
        QStringLiteral(" Contact: ") + QStringLiteral(VELTRANE_CONTACT),
    };
}
