// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/practicesettings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <array>
#include <utility>

namespace {

// These keys sit in the [Practice] group of the user's settings. The text stored under them comes
// from kMeasures and kRanges below.
const QString kMeasureKey = QStringLiteral("Practice/swaras");
const QString kRangeKey = QStringLiteral("Practice/saptaks");

// A free function in place of QObject::tr, since PracticeSettings is no QObject. Its texts are
// translated under the "PracticeSettings" context.
QString tr(const char *text) { return QCoreApplication::translate("PracticeSettings", text); }

// Each choice with the text the file holds for it. textOf and choiceOf both walk these arrays, so
// a choice missing from them writes empty text and is never read back.
const std::array<std::pair<SwaraMeasure, const char *>, 2> kMeasures = {{
    {SwaraMeasure::Just, "just"},
    {SwaraMeasure::EqualTemperament, "equal temperament"},
}};

const std::array<std::pair<SaptakRange, const char *>, 4> kRanges = {{
    {SaptakRange::Madhya, "madhya"},
    {SaptakRange::MandraMadhya, "mandra madhya"},
    {SaptakRange::MadhyaTar, "madhya tar"},
    {SaptakRange::All, "mandra madhya tar"},
}};

template <typename Choice, std::size_t N>
QString textOf(const std::array<std::pair<Choice, const char *>, N> &names, Choice choice)
{
    for (const auto &[known, name] : names) {
        if (known == choice)
            return QString::fromLatin1(name);
    }
    // A choice that is not in the table gives empty text.
    return {};
}

template <typename Choice, std::size_t N>
std::optional<Choice> choiceOf(const std::array<std::pair<Choice, const char *>, N> &names,
                               const QString &text)
{
    // Spaces are trimmed and collapsed and case is ignored before comparing, so " Equal
    // Temperament " reads as EqualTemperament.
    const QString simplified = text.simplified().toLower();
    for (const auto &[choice, name] : names) {
        if (simplified == QLatin1String(name))
            return choice;
    }
    return std::nullopt;
}

// What the file holds at `key`, as text; `why` told, with the text cut
// short, where it is no choice that `read` knows.
template <typename Choice>
Choice stored(const QSettings &settings, const QString &key, Choice fallback,
              std::optional<Choice> (*read)(const QString &), const QString &why,
              QStringList &problems)
{
    const QVariant value = settings.value(key);
    // When no value is stored (the user never changed the choice), the default is used without a
    // notice.
    if (!value.isValid())
        return fallback;
    if (const std::optional<Choice> choice = read(value.toString()))
        return *choice;
    // Only the first 20 characters of the unreadable value go into the notice, so a long stray
    // value cannot fill the window.
    problems.append(why.arg(value.toString().left(20)));
    return fallback;
}

} // namespace

QString PracticeSettings::text(SwaraMeasure measure) { return textOf(kMeasures, measure); }

QString PracticeSettings::text(SaptakRange range) { return textOf(kRanges, range); }

std::optional<SwaraMeasure> PracticeSettings::measureOf(const QString &text)
{
    return choiceOf(kMeasures, text);
}

std::optional<SaptakRange> PracticeSettings::rangeOf(const QString &text)
{
    return choiceOf(kRanges, text);
}

PracticeSettings PracticeSettings::load(const QSettings &settings)
{
    PracticeSettings practice;
    // A file that cannot be read or parsed gives both defaults and a single notice naming the
    // file; nothing more is read from it.
    if (settings.status() != QSettings::NoError) {
        practice.notice = tr("The Practice window's choices could not be read from %1: swaras "
                             "are measured justly, in the madhya saptak")
                              .arg(settings.fileName());
        return practice;
    }
    QStringList problems;
    practice.measure =
        stored(settings, kMeasureKey, practice.measure, &PracticeSettings::measureOf,
               tr("The stored measure of swaras, \"%1\", is neither \"just\" nor \"equal "
                  "temperament\": just is used"),
               problems);
    practice.range = stored(settings, kRangeKey, practice.range, &PracticeSettings::rangeOf,
                            tr("The stored saptaks of the trace, \"%1\", are none of \"madhya\", "
                               "\"mandra madhya\", \"madhya tar\" and \"mandra madhya tar\": "
                               "the madhya saptak is shown"),
                            problems);
    // Both problems, if there are any, are joined into one notice. It is empty when every stored
    // value was read or absent.
    practice.notice = problems.join(QStringLiteral("; "));
    return practice;
}

void PracticeSettings::save(QSettings &settings, SwaraMeasure measure)
{
    // sync writes the choice to the file at once, right after the user makes it.
    settings.setValue(kMeasureKey, text(measure));
    settings.sync();
}

void PracticeSettings::save(QSettings &settings, SaptakRange range)
{
    settings.setValue(kRangeKey, text(range));
    settings.sync();
}
