// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/sasettings.h"
#include "veltrane_config.h"
#include "window/commandlineanswers.h"
#include "window/frmcents.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Veltrane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTRANE_VERSION));
}

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("A cents calculator for musicians. With no ratio it opens its window: "
                       "type a frequency ratio such as 5/4 or 3/2*4/3 and press Enter.\n"
                       "With ratios it prints, for each, its cents and what the window's "
                       "words say of it, and needs no display: veltrane 3/2 4/3"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("ratio"),
        QStringLiteral("A frequency ratio, read as the entry box reads it (put -- before one "
                       "that begins with a minus sign)."),
        QStringLiteral("[ratio...]"));
}

// The usage line names the program as the user types it, not the path it
// was started by.
QString helpText(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: veltrane [options] [ratio...]") + text.mid(lineEnd);
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

// --help, --version and answers print and exit, as a Debian program's do,
// before any display is reached: they work where there is none. Qt's own
// options (-platform, -style, ...) are not known here; they make this
// parse fail, and the toolkit takes them later.
struct EarlyParse {
    bool parsed = false;
    QString error;
};

EarlyParse parseEarly(QCommandLineParser &parser, int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool parsed = parser.parse(arguments);
    return {parsed, parser.errorText()};
}

int printAnswers(const QStringList &ratios)
{
    const SaSettings sa = SaSettings::load();
    if (!sa.notice.isEmpty())
        print(stderr, QStringLiteral("veltrane: %1\n").arg(sa.notice));
    const CommandLineAnswers answers = CommandLineAnswers::of(ratios, sa.frequency, sa.reference);
    print(stdout, answers.text);
    return answers.allAnswered ? 0 : 1;
}

void printUsageError(const QString &error)
{
    print(stderr, QStringLiteral("veltrane: %1\nUsage: veltrane [--help] [--version] [ratio...]\n")
                      .arg(error));
}

// What the command line asks that needs no window, done: the help, the
// version, or answers. Its exit status; none where the window is wanted.
std::optional<int> withoutWindow(const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, helpText(parser));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("Veltrane %1\n").arg(QStringLiteral(VELTRANE_VERSION)));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return printAnswers(parser.positionalArguments());
    return std::nullopt;
}

bool platformChosen(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

bool displayNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

constexpr const char *kTerminalUse = "in a terminal, `veltrane 3/2` prints the cents of 3/2";

// While the toolkit opens the display, what it says is held back: a display
// it cannot open is told in one line, not in Qt's advice to reinstall
// followed by an abort; once the window's toolkit is up, anything held is
// said after all.
QtMessageHandler g_previousHandler = nullptr;
QList<std::pair<QtMsgType, QString>> g_heldMessages;

void holdWhileOpening(QtMsgType type, const QMessageLogContext & /*context*/,
                      const QString &message)
{
    if (type != QtFatalMsg) {
        g_heldMessages.append({type, message});
        return;
    }
    QStringList displays;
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
    std::fflush(stderr);
    std::_Exit(1);
}

void stopHolding()
{
    qInstallMessageHandler(g_previousHandler);
    for (const auto &[type, message] : std::as_const(g_heldMessages)) {
        const QMessageLogContext context;
        g_previousHandler(type, context, message);
    }
    g_heldMessages.clear();
}

} // namespace

int main(int argc, char *argv[])
{
    {
        QCommandLineParser parser;
        describeOptions(parser);
        const EarlyParse early = parseEarly(parser, argc, argv);
        if (early.parsed) {
            if (const std::optional<int> status = withoutWindow(parser))
                return *status;
        }
        if (!platformChosen(argc, argv) && !displayNamed()) {
            if (!early.parsed) {
                printUsageError(early.error);
                return 2;
            }
            std::fprintf(stderr,
                         "veltrane: Veltrane is a desktop program, and there is no display here "
                         "(neither DISPLAY nor WAYLAND_DISPLAY is set); %s\n",
                         kTerminalUse);
            return 1;
        }
    }

    g_previousHandler = qInstallMessageHandler(holdWhileOpening);
    QApplication app(argc, argv); // takes the toolkit's own options (-platform, -style, ...)
    stopHolding();
    nameTheProgram();
    // Lets the desktop match the window to its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELTRANE_APP_ID));

    QCommandLineParser parser;
    describeOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        printUsageError(parser.errorText());
        return 2;
    }
    if (const std::optional<int> status = withoutWindow(parser))
        return *status;

    FrmCents frmCents;
    frmCents.load();
    return QApplication::exec();
}
