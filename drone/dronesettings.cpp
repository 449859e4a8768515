// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "drone/dronesettings.h"

#include "settings/usersettings.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>
#include <cmath>
#include <utility>

namespace {

const QString kFirstStringKey = QStringLiteral("Drone/firstString");
const QString kCycleKey = QStringLiteral("Drone/cycleSeconds");
const QString kVolumeKey = QStringLiteral("Drone/volume");

// The lower Sa is kept and named "Sa"; load() reads the same names back.
constexpr std::array<std::pair<synth::FirstString, const char *>, 4> kFirstStrings = {{
    {synth::FirstString::Pa, "Pa"},
    {synth::FirstString::Ma, "Ma"},
    {synth::FirstString::Ni, "Ni"},
    {synth::FirstString::LowerSa, "Sa"},
}};

// Translates in the "DroneSettings" context, because this file has no QObject to give tr().
QString tr(const char *text) { return QCoreApplication::translate("DroneSettings", text); }

} // namespace

QString DroneSettings::name(synth::FirstString first)
{
    for (const auto &[string, name] : kFirstStrings)
        if (string == first)
            return QString::fromLatin1(name);
    // Reached only for a value outside the table.
    return QStringLiteral("Pa");
}

DroneSettings DroneSettings::load()
{
    DroneSettings drone;
    const UserSettings settings;
    // An unreadable file gives every default and one notice naming the file; no single value is
    // checked.
    if (settings.status() != QSettings::NoError) {
        drone.notice = tr("The drone's stored settings could not be read from %1, so it plays "
                          "Pa–Sa–Sa–Sa on a 4 s cycle at half volume")
                           .arg(settings.fileName());
        return drone;
    }
    QStringList problems;
    // A missing key gives an invalid QVariant, so the default stays without a notice.
    if (const QVariant stored = settings.value(kFirstStringKey); stored.isValid()) {
        const QString text = stored.toString().trimmed();
        bool found = false;
        for (const auto &[string, name] : kFirstStrings) {
            // The text is trimmed and compared without case, so " pa " is taken as Pa.
            if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                drone.choices.firstString = string;
                found = true;
            }
        }
        if (!found)
            problems.append(tr("The drone's stored first string, \"%1\", is none of Pa, Ma, Ni "
                               "and Sa: Pa is used")
                                .arg(text.left(20)));
    }
    if (const QVariant stored = settings.value(kCycleKey); stored.isValid()) {
        bool ok = false;
        // Reading through text accepts a number stored either as text or as a number: "4.5" is
        // taken, while "9" is out of range, so 4 s stays.
        const double cycle = stored.toString().trimmed().toDouble(&ok);
        if (ok && cycle >= synth::kShortestCycle && cycle <= synth::kLongestCycle)
            drone.choices.cycleSeconds = cycle;
        else
            problems.append(tr("The drone's stored cycle, \"%1\", is no time from 3 to 8 "
                               "seconds: 4 s is used")
                                .arg(stored.toString().left(20)));
    }
    if (const QVariant stored = settings.value(kVolumeKey); stored.isValid()) {
        bool ok = false;
        // Whole numbers only: "50.5" fails toInt, and 50 stays.
        const int volume = stored.toString().trimmed().toInt(&ok);
        if (ok && volume >= 0 && volume <= 100)
            drone.choices.volumePercent = volume;
        else
            problems.append(tr("The drone's stored volume, \"%1\", is no whole per cent from 0 "
                               "to 100: 50 is used")
                                .arg(stored.toString().left(20)));
    }
    // Each set-aside value adds one sentence, joined by "; "; the notice is empty when none was
    // set aside.
    drone.notice = problems.join(QStringLiteral("; "));
    return drone;
}

QString DroneSettings::save(const DroneChoices &choices)
{
    UserSettings settings;
    settings.setValue(kFirstStringKey, name(choices.firstString));
    settings.setValue(kCycleKey, choices.cycleSeconds);
    settings.setValue(kVolumeKey, choices.volumePercent);
    // sync() first, so that status() reports this write's failure now.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    return tr("The drone's settings apply for this session, but could not be kept in %1")
        .arg(settings.fileName());
}
