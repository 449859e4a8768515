// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/commandlineswaras.h"

#include "raga/names.h"
#include "raga/swaratable.h"
#include "swaras/swarassettings.h"

#include <QStringList>

namespace {

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// The names, comma-separated, in lines of at most `width` characters.
QString wrapped(const std::vector<std::string> &names, qsizetype width)
{
    QString text;
    QString line;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Every name but the last carries its comma, so the comma counts toward the width.
        const QString word = fromStd(names[i]) + (i + 1 < names.size() ? "," : "");
        // The non-empty check means a word longer than `width` is put alone on its line rather
        // than leaving an empty line before it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is always ended with a newline; with no names at all the result is a single
    // newline.
    return text + line + QLatin1Char('\n');
}

} // namespace

CommandLineSwaras CommandLineSwaras::of(const QString &name, double sa, const QString &saName)
{
    CommandLineSwaras swaras;
    const std::optional<raga::Choice> choice = raga::findChoice(name.toStdString());
    if (!choice) {
        swaras.status = 1;
        swaras.error =
            QStringLiteral("veltrane: no raga or thaat is called \"%1\"; the names known are:\n")
                .arg(name.left(40)) +
            wrapped(raga::knownNames(), 78);
        return swaras;
    }
    const raga::Scale scale = raga::scaleOf(*choice);
    QString notice;
    // A notice about the stored tuning goes into `error` but leaves the status at 0: the table is
    // still printed, with the tuning that was loaded.
    const raga::Tuning tuning = SwarasSettings::loadTuning(scale, &notice);
    if (!notice.isEmpty())
        swaras.error = QStringLiteral("veltrane: %1\n").arg(notice);
    QStringList lines = {fromStd(raga::aboutScale(scale))};
    // The 22 shrutis have no aaroh and avaroh to print; ragas and thaats do.
    if (choice->kind != raga::Choice::Kind::Shrutis) {
        lines.append(QStringLiteral("Aaroh: ") + fromStd(raga::markedPhrase(scale.aaroh)));
        lines.append(QStringLiteral("Avaroh: ") + fromStd(raga::markedPhrase(scale.avaroh)));
    }
    lines.append(QStringLiteral("Sa %1").arg(saName));
    // The header lines, an empty line, then the table of the scale's swaras at the chosen tuning,
    // with Hz worked from `sa`.
    swaras.text = lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                  fromStd(raga::linedUp(raga::swaraSet(scale, tuning), sa));
    return swaras;
}
