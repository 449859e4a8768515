// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <optional>

// The program's command line. --help, --version, ratios to answer and a
// recording to listen to (--listen) print and exit, as a Debian program's do,
// and need no display; with none of them the window opens. Each call gives
// the exit status where the command line has been dealt with, none where the
// window is wanted.
class CommandLine
{
public:
    // Before the toolkit opens the display, on the arguments as main has
    // them: what needs no display is done, a missing display is told in one
    // line. Qt's own options (-platform, -style, ...) are not known here;
    // they are left for the toolkit.
    static std::optional<int> beforeDisplay(int argc, char *argv[]);

    // Once the toolkit has taken its own options out of the arguments:
    // anything left that is not ours is a usage error.
    static std::optional<int> afterDisplay(const QStringList &arguments);
};
