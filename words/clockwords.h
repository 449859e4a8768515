// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A time within a session as a clock shows it, whole seconds: "0:42",
// "12:05", "1:02:03"; "0:00" for what is no time.
QString clockWords(double seconds);
