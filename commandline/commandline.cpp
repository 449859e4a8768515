// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/commandline.h"

#include "commandline/commandlineanswers.h"
#include "commandline/commandlineswaras.h"
#include "commandline/displayopening.h"
#include "commandline/listening.h"
#include "commandline/recordingpicture.h"
#include "sa/pitch.h"
#include "sa/sasettings.h"
#include "veltrane_config.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <memory>

namespace {

// Both beforeDisplay and afterDisplay build their parser through this, so the two parses know the
// same options.
void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "A cents calculator for musicians. With no ratio it opens its window: "
        "type a frequency ratio such as 5/4 or 3/2*4/3 and press Enter.\n"
        "With ratios it prints, for each, its cents and what the window's "
        "words say of it, and needs no display: veltrane 3/2 4/3\n"
        "With --swaras it prints the swaras of a raga, a thaat or the 22 "
        "shrutis at Sa: veltrane --swaras bhairav --sa 220. With --listen it reads "
        "the pitch of a recording as the Practice window hears it, and prints its "
        "readout over time: veltrane --listen take.flac; with --picture it draws its "
        "trace instead: veltrane --listen take.flac --picture take.png"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("swaras"),
                      QStringLiteral("Prints the swaras of a raga (bhairav), a thaat "
                                     "(\"kalyan thaat\") or the 22 shrutis (shrutis) at Sa, a row "
                                     "each: its shruti, ratio, cents, Hz and offset from equal "
                                     "temperament. An unknown name prints the names known, and "
                                     "the exit status is 1."),
                      QStringLiteral("name")});
    parser.addOption(QCommandLineOption(
        QStringLiteral("listen"),
        QStringLiteral("Reads the pitch of a recording (WAV, FLAC, Ogg, MP3) and prints the "
                       "readout over time, one line for each change: the time, Hz, cents from "
                       "Sa, the swara and its offset, or \u2014 for nothing pitched."),
        QStringLiteral("file")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("csv"), QStringLiteral("With --listen: prints CSV for a spreadsheet.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("picture"),
        QStringLiteral("With --listen: draws the recording's trace, as the Practice window "
                       "draws it, into a picture (PNG, or SVG for a name ending in .svg), with "
                       "Sa, the recording's name and its date in the corner. Needs no display."),
        QStringLiteral("file")));
    parser.addOption({QStringLiteral("sa"),
                      QStringLiteral("With --swaras or --listen: Sa in Hz, from 20 to 2000, "
                                     "instead of your own."),
                      QStringLiteral("hz")});
    // Only names the ratios for the help text; the parser accepts any number of positional
    // arguments, and withoutWindow decides what they may go with.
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
    // Qt's first help line is its usage line, which names the program by the path it was started
    // by; it is replaced by three usage lines, and mid keeps everything from its newline on.
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: veltrane [options] [ratio...]\n"
                          "       veltrane --swaras NAME [--sa HZ]\n"
                          "       veltrane --listen FILE [--csv | --picture OUT.png] [--sa HZ]") +
           text.mid(lineEnd);
}

// Flushed at once so that what goes to stdout and stderr appears in the order it was printed.
void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

// A notice from loading the stored Sa goes to stderr, and the answers still use the Sa that was
// loaded; the status is 1 when any ratio had no answer.
int printAnswers(const QStringList &ratios)
{
    const SaSettings sa = SaSettings::load();
    if (!sa.notice.isEmpty())
        print(stderr, QStringLiteral("veltrane: %1\n").arg(sa.notice));
    const CommandLineAnswers answers = CommandLineAnswers::of(ratios, sa.frequency, sa.reference);
    print(stdout, answers.text);
    return answers.allAnswered ? 0 : 1;
}

// Exit status 2 marks a command line that was not understood, apart from the 1 given for an
// unknown name or an unanswered ratio.
int usageError(const QString &error)
{
    print(stderr, QStringLiteral("veltrane: %1\nUsage: veltrane [--help] [--version] [ratio...]\n"
                                 "       veltrane --swaras NAME [--sa HZ]\n"
                                 "       veltrane --listen FILE [--csv | --picture OUT.png] "
                                 "[--sa HZ]\n")
                      .arg(error));
    return 2;
}

// --swaras NAME [--sa HZ]: the swaras at Sa, the user's own or the one
// given; exit status 1 for a name unknown, 2 for a Sa that is none.
int printSwaras(const QCommandLineParser &parser)
{
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("--swaras takes no ratios"));
    const SaSettings stored = SaSettings::load();
    double sa = stored.frequency;
    if (parser.isSet(QStringLiteral("sa"))) {
        const QString typed = parser.value(QStringLiteral("sa"));
        bool ok = false;
        // The C locale reads "220.5" with a point whatever the user's locale, and trimming lets "
        // 220 " through.
        sa = QLocale::c().toDouble(typed.trimmed(), &ok);
        if (!ok || !sa::isSa(sa))
            return usageError(
                QStringLiteral("--sa takes a frequency from 20 to 2000 Hz, not \"%1\"")
                    .arg(typed.left(20)));
    } else if (!stored.notice.isEmpty()) {
        print(stderr, QStringLiteral("veltrane: %1\n").arg(stored.notice));
    }
    const CommandLineSwaras swaras =
        CommandLineSwaras::of(parser.value(QStringLiteral("swaras")), sa,
                              QString::fromStdString(sa::describe(sa, stored.reference)));
    print(stdout, swaras.text);
    // An empty error prints nothing, so this runs on success too; the tuning notice can fill it
    // even when the status is 0.
    print(stderr, swaras.error);
    return swaras.status;
}

// A recording's trace in a picture. It is drawn on the offscreen platform
// whatever the display: the same picture on a desktop, over ssh and in a
// script, and a display that cannot be opened stops nothing.
int drawPicture(const QCommandLineParser &parser, double saHz)
{
    std::unique_ptr<QGuiApplication> application;
    // A new application is made only where none of the GUI kind exists yet; an existing
    // QGuiApplication is used as it is.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr) {
        // Kept static because Qt requires argc and argv to stay valid for as long as the
        // application object lives; argc 3 counts the name, -platform and offscreen, and the null
        // pointer ends the array.
        static int argc = 3;
        static char name[] = "veltrane";
        static char option[] = "-platform";
        static char platform[] = "offscreen";
        static char *argv[] = {name, option, platform, nullptr};
        // The unique_ptr destroys the application made here when drawPicture returns, after
        // drawRecording has finished.
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    const SaSettings stored = SaSettings::load();
    return drawRecording(parser.value(QStringLiteral("listen")), saHz,
                         QString::fromStdString(sa::describe(saHz, stored.reference)),
                         parser.value(QStringLiteral("picture")));
}

// A recording's readout, or its picture, from the user's Sa or the one given.
int listen(const QCommandLineParser &parser)
{
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("--listen takes one recording and no ratios"));
    double saHz = 0.0;
    if (parser.isSet(QStringLiteral("sa"))) {
        bool number = false;
        // Written as !(in range) so that a NaN, which fails both comparisons, is refused too.
        saHz = parser.value(QStringLiteral("sa")).toDouble(&number);
        if (!number || !(saHz >= sa::kLowest && saHz <= sa::kHighest))
            return usageError(QStringLiteral("--sa %1: Sa is a frequency from 20 to 2000 Hz")
                                  .arg(parser.value(QStringLiteral("sa"))));
    } else {
        const SaSettings settings = SaSettings::load();
        if (!settings.notice.isEmpty())
            print(stderr, QStringLiteral("veltrane: %1\n").arg(settings.notice));
        saHz = settings.frequency;
    }
    // --picture takes the drawing path, and --csv cannot go with it, since the picture prints no
    // readout.
    if (parser.isSet(QStringLiteral("picture"))) {
        if (parser.isSet(QStringLiteral("csv")))
            return usageError(QStringLiteral("--csv and --picture go one at a time"));
        return drawPicture(parser, saHz);
    }
    return listenTo(parser.value(QStringLiteral("listen")), saHz,
                    parser.isSet(QStringLiteral("csv")));
}

// What a parsed command line asks that needs no window, done.
std::optional<int> withoutWindow(const QCommandLineParser &parser)
{
    // Help and version come first, so "--help --swaras x" only prints the help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, helpText(parser));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("Veltrane %1\n").arg(QStringLiteral(VELTRANE_VERSION)));
        return 0;
    }
    // Both options are refused together before either is acted on.
    if (parser.isSet(QStringLiteral("swaras")) && parser.isSet(QStringLiteral("listen")))
        return usageError(QStringLiteral("--swaras and --listen go one at a time"));
    if (parser.isSet(QStringLiteral("swaras")))
        return printSwaras(parser);
    if (parser.isSet(QStringLiteral("listen")))
        return listen(parser);
    // Reached only when neither --swaras nor --listen is set, so these options stand alone here
    // and are usage errors.
    if (parser.isSet(QStringLiteral("csv")))
        return usageError(QStringLiteral("--csv goes with --listen FILE"));
    if (parser.isSet(QStringLiteral("picture")))
        return usageError(QStringLiteral("--picture goes with --listen FILE"));
    if (parser.isSet(QStringLiteral("sa")))
        return usageError(QStringLiteral("--sa goes with --swaras or --listen FILE"));
    if (!parser.positionalArguments().isEmpty())
        return printAnswers(parser.positionalArguments());
    // Nothing to do without a window: the caller opens it.
    return std::nullopt;
}

} // namespace

std::optional<int> CommandLine::beforeDisplay(int argc, char *argv[])
{
    QStringList arguments;
    // argv is in the local 8-bit encoding, as main receives it.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    describeOptions(parser);
    // parse rather than process: process would exit on the first unknown option, and Qt's own
    // options such as -platform are unknown here, so withoutWindow runs only on a command line
    // made wholly of ours.
    const bool parsed = parser.parse(arguments);
    if (parsed) {
        if (const std::optional<int> status = withoutWindow(parser))
            return status;
    }
    // With a display named, a failed parse is left for afterDisplay, which sees the arguments once
    // the toolkit has taken its own out: "-platform offscreen 3/2" fails here and is answered
    // there.
    if (DisplayOpening::isNamed(argc, argv))
        return std::nullopt;
    // Without a display the toolkit cannot take its options: what was not
    // understood is a usage error here.
    if (!parsed)
        return usageError(parser.errorText());
    // The command line parsed but asks for the window, and no display is named: the status is 1,
    // not the usage error's 2.
    DisplayOpening::tellMissing();
    return 1;
}

std::optional<int> CommandLine::afterDisplay(const QStringList &arguments)
{
    QCommandLineParser parser;
    describeOptions(parser);
    // Parsed again because the toolkit has removed its options, so anything still unknown is a
    // real usage error.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    return withoutWindow(parser);
}
