// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/displayopening.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr const char *kTerminalUse = "in a terminal, `veltrane 3/2` prints the cents of 3/2";

// The message handler is a plain function: what it holds is kept here.
QList<std::pair<QtMsgType, QString>> g_held;

// Every message but a fatal one is queued in g_held for done() to replay; a fatal one is where the
// display could not be opened, and ends the program here.
void hold(QtMsgType type, const QMessageLogContext & /*context*/, const QString &message)
{
    if (type != QtFatalMsg) {
        g_held.append({type, message});
        return;
    }
    QStringList displays;
    // Names whichever display variables are set, with their values, so the one line shows which
    // display was tried.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            displays.append(
                QStringLiteral("%1=%2").arg(QLatin1String(name), qEnvironmentVariable(name)));
    }
    if (displays.isEmpty())
        displays.append(QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set"));
    std::fprintf(stderr,
                 "veltrane: Veltrane is a desktop program, and its display could not be opened "
                 "(%s); %s\n",
                 qPrintable(displays.join(QStringLiteral(", "))), kTerminalUse);
    // std::_Exit runs no exit handlers and does not flush streams, so stderr is flushed by hand
    // before it.
    std::fflush(stderr);
    // Exits at once with status 1 instead of returning to Qt, so no abort follows the message.
    std::_Exit(1);
}

} // namespace

// Installs hold and keeps whatever handler was installed before, to restore and replay through in
// done().
DisplayOpening::DisplayOpening()
    : m_previousHandler(qInstallMessageHandler(hold))
{}

DisplayOpening::~DisplayOpening() { done(); }

void DisplayOpening::done()
{
    // m_done makes done() safe to call twice; the destructor calls it, so held messages are said
    // even where done() is never called.
    if (m_done)
        return;
    m_done = true;
    // The previous handler is restored before the replay so the replayed messages reach it and are
    // not queued again by hold.
    qInstallMessageHandler(m_previousHandler);
    for (const auto &[type, message] : std::as_const(g_held)) {
        // The original context was not kept, so each message is replayed with an empty one.
        const QMessageLogContext context;
        m_previousHandler(type, context, message);
    }
    g_held.clear();
}

bool DisplayOpening::isNamed(int argc, char *argv[])
{
    // QT_QPA_PLATFORM counts as naming a display, as do either of the two display variables.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // Starts at 1 to skip the program name; only the exact words "-platform" and "--platform" are
    // recognised.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

void DisplayOpening::tellMissing()
{
    std::fprintf(stderr,
                 "veltrane: Veltrane is a desktop program, and there is no display here "
                 "(neither DISPLAY nor WAYLAND_DISPLAY is set); %s\n",
                 kTerminalUse);
    std::fflush(stderr);
}
