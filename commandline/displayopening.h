// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Holds back what the toolkit says while it opens the display, from
// construction to done(). A display it cannot open is told in one line,
// not in Qt's advice to reinstall followed by an abort; once the toolkit is
// up, anything held back is said after all.
class DisplayOpening
{
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;
    DisplayOpening(DisplayOpening &&) = delete;
    DisplayOpening &operator=(DisplayOpening &&) = delete;

    void done();

    // Whether a display is named, in the environment or by -platform.
    static bool isNamed(int argc, char *argv[]);
    // Tells, in one line, that there is no display and what the program
    // does in a terminal.
    static void tellMissing();

private:
    QtMessageHandler m_previousHandler;
    bool m_done = false;
};
