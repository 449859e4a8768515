// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/sasettings.h"

#include "sa/pitch.h"
#include "settings/usersettings.h"

#include <QCoreApplication>

namespace {

const QString kFrequencyKey = QStringLiteral("Sa/frequency");
const QString kReferenceKey = QStringLiteral("Sa/referenceA4");

// Translations of these messages are looked up under the "SaSettings" context.
QString tr(const char *text) { return QCoreApplication::translate("SaSettings", text); }

// A stored number, or `fallback` where the key is missing or its value is not
// a number that `valid` accepts; `problems` then gets `why` with the value.
double storedNumber(const QSettings &settings, const QString &key, double fallback,
                    bool (*valid)(double), const QString &why, QStringList &problems)
{
    const QVariant stored = settings.value(key);
    // A key that was never written falls back silently: nothing is added to `problems`, so no
    // notice.
    if (!stored.isValid())
        return fallback;
    bool ok = false;
    const double value = stored.toString().trimmed().toDouble(&ok);
    if (ok && valid(value))
        return value;
    // At most 20 characters of the stored text are quoted, so a long value cannot swamp the
    // message.
    problems.append(why.arg(stored.toString().left(20)));
    return fallback;
}

} // namespace

SaSettings SaSettings::load()
{
    SaSettings sa{sa::kDefault, sa::kDefaultReference, {}};
    const UserSettings settings;
    // An unreadable file gives both defaults under one notice, and neither key is looked at.
    if (settings.status() != QSettings::NoError) {
        sa.notice = tr("The stored Sa could not be read from %1, so middle C is used")
                        .arg(settings.fileName());
        return sa;
    }
    QStringList problems;
    sa.frequency = storedNumber(
        settings, kFrequencyKey, sa::kDefault, sa::isSa,
        tr("The stored Sa, \"%1\", is no frequency from 20 to 2000 Hz: middle C is used"),
        problems);
    sa.reference = storedNumber(
        settings, kReferenceKey, sa::kDefaultReference, sa::isReference,
        tr("The stored A4, \"%1\", is no reference pitch from 400 to 480 Hz: 440 Hz is used"),
        problems);
    // Each value that was set aside adds its own sentence: both bad gives two joined by "; ", none
    // gives an empty notice.
    sa.notice = problems.join(QStringLiteral("; "));
    return sa;
}

QString SaSettings::save(double frequency, double reference)
{
    UserSettings settings;
    settings.setValue(kFrequencyKey, frequency);
    settings.setValue(kReferenceKey, reference);
    // Writing out now makes the status below report a failure to keep Sa at once rather than
    // later.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    return tr("Sa is set for this session, but could not be kept in %1").arg(settings.fileName());
}
