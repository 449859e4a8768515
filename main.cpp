// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "veltrane_config.h"
#include "window/frmcents.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Veltrane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTRANE_VERSION));
}

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("A cents calculator for musicians: type a frequency ratio such as 5/4 "
                       "or 3/2*4/3 and press Enter."));
    parser.addHelpOption();
    parser.addVersionOption();
}

// --help and --version print and exit, as a Debian program's do, before any
// display is reached: they work where there is none.
bool asksForHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"-h", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (asksForHelpOrVersion(argc, argv)) {
        const QCoreApplication app(argc, argv);
        nameTheProgram();
        QCommandLineParser parser;
        describeOptions(parser);
        parser.process(app); // prints, and exits
    }

    QApplication app(argc, argv); // takes the toolkit's own options (-platform, -style, ...)
    nameTheProgram();
    // Lets the desktop match the window to its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELTRANE_APP_ID));

    QCommandLineParser parser;
    describeOptions(parser);
    if (!parser.parse(QCoreApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
        const QString error = parser.errorText().isEmpty()
                                  ? QStringLiteral("Unexpected argument: %1")
                                        .arg(parser.positionalArguments().join(QLatin1Char(' ')))
                                  : parser.errorText();
        std::fprintf(stderr, "veltrane: %s\nUsage: veltrane [--help] [--version]\n",
                     qPrintable(error));
        return 2;
    }

    FrmCents frmCents;
    frmCents.load();
    return QApplication::exec();
}
