// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// The thirteen lines printed on the help panel. Each line of text begins with
// a blank, which is the panel's left margin.
QStringList helpLines();
