// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "drone/dronecontrols.h"

#include "drone/drone.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSlider>

#include <array>

namespace {

// Index i of the strings box is entry i here; shown() and fill() map between them in this order.
constexpr std::array<synth::FirstString, 4> kFirstStrings = {
    synth::FirstString::Pa, synth::FirstString::Ma, synth::FirstString::Ni,
    synth::FirstString::LowerSa};

} // namespace

DroneControls::DroneControls(Drone *drone, Keeping keeping, QWidget *parent)
    : QWidget(parent)
    , m_drone(drone)
    , m_keeping(keeping)
    , m_switch(new QCheckBox(tr("&Drone"), this))
    , m_strings(new QComboBox(this))
    , m_cycle(new QDoubleSpinBox(this))
    , m_volume(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("droneControls"));
    // Checked while the drone plays, whichever window switched it; a
    // screen reader reads it as a check box with its state.
    m_switch->setObjectName(QStringLiteral("chkDrone"));
    m_switch->setChecked(drone->isPlaying());
    // Adding the drone's window-context action lets Ctrl+D work in this widget's window too.
    addAction(drone->action()); // Ctrl+D in this window too

    m_strings->setObjectName(QStringLiteral("cboDroneStrings"));
    for (const synth::FirstString first : kFirstStrings)
        m_strings->addItem(Drone::pattern(first));
    m_cycle->setObjectName(QStringLiteral("spnDroneCycle"));
    m_cycle->setRange(synth::kShortestCycle, synth::kLongestCycle);
    m_cycle->setDecimals(1);
    m_cycle->setSingleStep(0.5);
    m_cycle->setSuffix(QStringLiteral(" s"));
    m_volume->setObjectName(QStringLiteral("sldDroneVolume"));
    m_volume->setRange(0, 100);
    m_volume->setPageStep(10);
    m_volume->setAccessibleName(tr("Drone volume"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(m_switch);
    form->addRow(tr("S&trings:"), m_strings);
    form->addRow(tr("C&ycle:"), m_cycle);
    form->addRow(tr("&Volume:"), m_volume);
    // The controls are filled before their signals are connected, so the starting values choose
    // nothing.
    fill(drone->choices());

    // Only clicks reach setPlaying; choicesChanged() moving the check box with setChecked does not
    // call back into the drone.
    connect(m_switch, &QCheckBox::clicked, drone, &Drone::setPlaying);
    connect(m_strings, &QComboBox::currentIndexChanged, this, &DroneControls::changed);
    connect(m_cycle, &QDoubleSpinBox::valueChanged, this, &DroneControls::changed);
    // During a drag this fires at each step while the slider is down, so changed() previews; the
    // release below then keeps the value.
    connect(m_volume, &QSlider::valueChanged, this, &DroneControls::changed);
    // A volume dragged is heard as it moves and kept where it is let go.
    connect(m_volume, &QSlider::sliderReleased, this, &DroneControls::changed);
    connect(drone, &Drone::changed, this, &DroneControls::choicesChanged);
    // Only a QDialog parent is watched; under any other parent, previews from WithTheDialog
    // controls are never kept or undone here.
    if (keeping == Keeping::WithTheDialog) {
        if (auto *dialog = qobject_cast<QDialog *>(parent))
            connect(dialog, &QDialog::finished, this, &DroneControls::dialogFinished);
    }
}

DroneChoices DroneControls::shown() const
{
    DroneChoices choices;
    choices.firstString = kFirstStrings.at(static_cast<std::size_t>(m_strings->currentIndex()));
    choices.cycleSeconds = m_cycle->value();
    choices.volumePercent = m_volume->value();
    return choices;
}

void DroneControls::changed()
{
    // AtOnce keeps each choice, except while the volume slider is held, when it only previews.
    if (m_keeping == Keeping::AtOnce && !m_volume->isSliderDown())
        m_drone->choose(shown());
    else
        m_drone->preview(shown());
}

void DroneControls::choicesChanged()
{
    // The switch follows the drone whichever window or failure changed it.
    m_switch->setChecked(m_drone->isPlaying());
    // What another window chose is shown here too; what the chooser shows
    // stays until it closes.
    if (m_keeping == Keeping::AtOnce)
        fill(m_drone->choices());
}

void DroneControls::fill(const DroneChoices &choices)
{
    // Blocking the signals keeps fill() from calling changed(), which would choose again and come
    // back here through Drone::changed.
    const QSignalBlocker stringsQuiet(m_strings);
    const QSignalBlocker cycleQuiet(m_cycle);
    const QSignalBlocker volumeQuiet(m_volume);
    // A first string that matches no entry leaves the box's index as it was.
    for (std::size_t i = 0; i < kFirstStrings.size(); ++i)
        if (kFirstStrings.at(i) == choices.firstString)
            m_strings->setCurrentIndex(static_cast<int>(i));
    m_cycle->setValue(choices.cycleSeconds);
    // A held slider is left alone. During an AtOnce drag, the preview's changed() would otherwise
    // snap it back to the kept volume.
    if (!m_volume->isSliderDown())
        m_volume->setValue(choices.volumePercent);
}

void DroneControls::dialogFinished(int result)
{
    // Accepting keeps what the controls show; any other result undoes the previews.
    if (result == QDialog::Accepted)
        m_drone->choose(shown());
    else
        m_drone->revert();
}
