// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/samodel.h"

#include "sa/pitch.h"
#include "sa/sasettings.h"

// Sa heard starts out equal to Sa in use, so no trial is under way when the model is made and the
// first preview() of the same Sa emits nothing.
SaModel::SaModel(QObject *parent)
    : QObject(parent)
{
    const SaSettings stored = SaSettings::load();
    m_frequency = stored.frequency;
    m_reference = stored.reference;
    m_heardFrequency = stored.frequency;
    m_heardReference = stored.reference;
    m_notice = stored.notice;
    if (!m_notice.isEmpty())
        qWarning("Veltrane: %s", qPrintable(m_notice));
}

QString SaModel::describe() const
{
    return QString::fromStdString(sa::describe(m_frequency, m_reference));
}

QString SaModel::describeHeard() const
{
    return QString::fromStdString(sa::describe(m_heardFrequency, m_heardReference));
}

QString SaModel::set(double frequency, double reference)
{
    m_frequency = frequency;
    m_reference = reference;
    // The save's answer replaces any notice from loading, and the new Sa stays set even when this
    // is non-empty.
    m_notice = SaSettings::save(frequency, reference);
    // Ends any trial through preview(): when the chooser already previewed this exact Sa, no
    // heardChanged() follows, only changed().
    preview(frequency, reference);
    emit changed();
    return m_notice;
}

void SaModel::preview(double frequency, double reference)
{
    // Exact comparison of both values: a repeated Sa, as when the chooser reports one unchanged,
    // changes nothing and emits nothing.
    if (frequency == m_heardFrequency && reference == m_heardReference)
        return;
    m_heardFrequency = frequency;
    m_heardReference = reference;
    emit heardChanged();
}

// With no trial, or a trial of Sa in use itself, this emits nothing.
void SaModel::revert() { preview(m_frequency, m_reference); }
