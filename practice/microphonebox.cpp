// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/microphonebox.h"

#include <QSignalBlocker>

MicrophoneBox::MicrophoneBox(QWidget *parent)
    : QComboBox(parent)
{
    setAccessibleName(tr("Microphone"));
    setToolTip(tr("The microphone to listen to"));
    // The box keeps room for at least 16 characters, however long the descriptions are.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    list(Microphones{});
    // The activated signal comes from the user's choice, not from setCurrentIndex. The item's data
    // is the microphone's name, or empty for Default.
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_chosen = itemData(index).toString().toStdString();
        emit chosenByHand(m_chosen);
    });
}

void MicrophoneBox::list(const Microphones &microphones)
{
    m_microphones = microphones;
    // The box's signals are blocked while the items are rebuilt.
    const QSignalBlocker quiet(this);
    clear();
    QString fallback = tr("Default");
    for (const Microphones::Microphone &microphone : microphones.all) {
        if (microphone.name == microphones.serverDefault)
            fallback = tr("Default (%1)").arg(QString::fromStdString(microphone.description));
    }
    // The Default item carries an empty name, matching choose("").
    addItem(fallback, QString());
    for (const Microphones::Microphone &microphone : microphones.all)
        addItem(QString::fromStdString(microphone.description),
                QString::fromStdString(microphone.name));
    // The kept choice is reapplied. If that microphone is no longer listed, Default is shown, but
    // m_chosen keeps its name.
    choose(m_chosen);
}

void MicrophoneBox::choose(const std::string &name)
{
    m_chosen = name;
    const QSignalBlocker quiet(this);
    const int index = findData(QString::fromStdString(name));
    // Any name not found among the items shows the first item, Default.
    setCurrentIndex(index >= 0 ? index : 0);
}

std::string MicrophoneBox::chosen() const { return m_chosen; }
