// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>

// The entry text as the calculation reads it. The calculation knows ASCII
// only; a musician may type on a Devanagari, Arabic, Persian or full-width
// keyboard layout, where the digit keys give "३/२", "٣/٢" or "３/２". So the
// decimal digits of every script become the same ASCII digits here, at the
// one place where the window hands text to the calculation. So do the signs
// that such keyboards and musicians' habits give for the operators and the
// decimal point: full-width "／＊．", the division and fraction slashes
// "∕⁄", "×" for "*", "÷" and the ratio colon ":" for "/", and the Arabic
// decimal separator "٫". Any other character outside ASCII becomes a byte
// that can neither continue a number nor act as an operator, as a letter
// does. The entry box keeps what was typed.
std::string calcText(const QString &entry);
