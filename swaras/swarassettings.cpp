// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "swaras/swarassettings.h"

#include "calc/swaras.h"
#include "raga/names.h"
#include "settings/usersettings.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Both keys sit in the "Swaras" group of the user's settings.
const QString kChoiceKey = QStringLiteral("Swaras/choice");
const QString kPaceKey = QStringLiteral("Swaras/pace");

// A translation context for these free functions, which have no class to give one.
QString tr(const char *text) { return QCoreApplication::translate("SwarasSettings", text); }

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// A swara's key under its scale's: "bhairav/komal-re".
QString shrutiKey(const raga::Scale &scale, int step)
{
    // The step indexes kSwaras; the name is lower-cased with spaces made hyphens, and the key goes
    // under "Shrutis/".
    QString swara =
        fromStd(std::string(calc::kSwaras.at(static_cast<std::size_t>(step)).name)).toLower();
    swara.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("Shrutis/%1/%2").arg(fromStd(scale.id), swara);
}

QString ratioOf(int shruti)
{
    // Shrutis are numbered from 1, so shruti n is entry n-1 of kShrutis.
    const calc::Shruti &named = calc::kShrutis.at(static_cast<std::size_t>(shruti - 1));
    return QStringLiteral("%1/%2").arg(named.numerator).arg(named.denominator);
}

// Writes at once, so a failure is told while the musician still sees the change; an empty result
// means it was kept.
QString kept(QSettings &settings)
{
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    return tr("Your choice applies for this session, but could not be kept in %1")
        .arg(settings.fileName());
}

} // namespace

SwarasSettings SwarasSettings::load()
{
    SwarasSettings swaras;
    // Bhairav is the default, taken without a check, so findChoice must find it.
    swaras.choice = *raga::findChoice("Bhairav");
    const UserSettings settings;
    // Unreadable settings keep every default and give only this notice.
    if (settings.status() != QSettings::NoError) {
        swaras.notice =
            tr("The Swaras window's settings could not be read from %1, so it shows Bhairav")
                .arg(settings.fileName());
        return swaras;
    }
    QStringList problems;
    if (const QVariant stored = settings.value(kChoiceKey); stored.isValid()) {
        const QString id = stored.toString().trimmed();
        bool found = false;
        // The loop does not stop at a match, so if two choices had the same id the last would win.
        for (const raga::Choice &choice : raga::allChoices()) {
            if (fromStd(raga::scaleOf(choice).id) == id) {
                swaras.choice = choice;
                found = true;
            }
        }
        if (!found)
            problems.append(tr("The stored raga, \"%1\", is none that Veltrane knows: Bhairav "
                               "is shown")
                                .arg(id.left(20)));
    }
    if (const QVariant stored = settings.value(kPaceKey); stored.isValid()) {
        bool ok = false;
        // Read as trimmed text, so " 90" still counts; a value that is no number or lies outside
        // kSlowest to kFastest leaves the default pace.
        const int pace = stored.toString().trimmed().toInt(&ok);
        if (ok && pace >= kSlowest && pace <= kFastest)
            swaras.pace = pace;
        else
            problems.append(tr("The stored pace, \"%1\", is no whole number of swaras a minute "
                               "from 30 to 240: %2 is used")
                                .arg(stored.toString().left(20))
                                .arg(kDefaultPace));
    }
    // Problems are joined with "; ", and the notice is empty when there were none.
    swaras.notice = problems.join(QStringLiteral("; "));
    return swaras;
}

QString SwarasSettings::saveChoice(const raga::Scale &scale)
{
    UserSettings settings;
    settings.setValue(kChoiceKey, fromStd(scale.id));
    return kept(settings);
}

QString SwarasSettings::savePace(int pace)
{
    UserSettings settings;
    settings.setValue(kPaceKey, pace);
    return kept(settings);
}

raga::Tuning SwarasSettings::loadTuning(const raga::Scale &scale, QString *notice)
{
    raga::Tuning tuning = scale.usual;
    // A choice of the Shrutis kind keeps its own tuning and reads no stored shrutis.
    if (scale.choice.kind == raga::Choice::Kind::Shrutis)
        return tuning;
    const UserSettings settings;
    // Unreadable settings give the usual tuning silently and leave the notice as it was.
    if (settings.status() != QSettings::NoError)
        return tuning;
    QStringList problems;
    for (const int step : scale.steps) {
        // Only the scale's own steps are looked up; a step with nothing stored keeps its usual
        // shruti.
        const QVariant stored = settings.value(shrutiKey(scale, step));
        if (!stored.isValid())
            continue;
        const QString ratio = stored.toString().trimmed();
        if (const std::optional<int> shruti = raga::shrutiOfRatio(step, ratio.toStdString())) {
            tuning.at(static_cast<std::size_t>(step)) = *shruti;
            continue;
        }
        // The message names the one or two ratios this swara allows and the one now used, the
        // usual shruti, since this step's tuning was left unchanged.
        const std::vector<calc::Shruti> own = raga::shrutisOf(step);
        problems.append(
            tr("The stored shruti of %1 in %2, \"%3\", is not %4: %5 is used")
                .arg(fromStd(std::string(calc::kSwaras.at(static_cast<std::size_t>(step)).name)),
                     fromStd(scale.name), ratio.left(20),
                     own.size() == 2
                         ? tr("%1 or %2").arg(ratioOf(own[0].number), ratioOf(own[1].number))
                         : ratioOf(own[0].number),
                     ratioOf(tuning.at(static_cast<std::size_t>(step)))));
    }
    // The notice is optional, and is set to empty when every stored shruti was good.
    if (notice)
        *notice = problems.join(QStringLiteral("; "));
    return tuning;
}

QString SwarasSettings::saveShruti(const raga::Scale &scale, int step, int shruti)
{
    UserSettings settings;
    // Stored as ratio text, the form that loadTuning() reads back through shrutiOfRatio.
    settings.setValue(shrutiKey(scale, step), ratioOf(shruti));
    return kept(settings);
}
