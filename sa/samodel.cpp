// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/samodel.h"

#include "sa/pitch.h"
#include "sa/sasettings.h"

SaModel::SaModel(QObject *parent)
    : QObject(parent)
{
    const SaSettings stored = SaSettings::load();
    m_frequency = stored.frequency;
    m_reference = stored.reference;
    m_notice = stored.notice;
    if (!m_notice.isEmpty())
        qWarning("Veltrane: %s", qPrintable(m_notice));
}

QString SaModel::describe() const
{
    return QString::fromStdString(sa::describe(m_frequency, m_reference));
}

QString SaModel::set(double frequency, double reference)
{
    m_frequency = frequency;
    m_reference = reference;
    m_notice = SaSettings::save(frequency, reference);
    emit changed();
    return m_notice;
}
