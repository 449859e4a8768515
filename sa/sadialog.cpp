// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/sadialog.h"

#include "sa/pitch.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The note nearest a frequency at a reference, within the chooser's octaves.
std::pair<int, int> nearestNote(double frequency, double reference)
{
    const auto fromC0 =
        static_cast<int>(std::lround(12.0 * std::log2(frequency / reference))) + 9 + 12 * 4;
    const int octave = std::clamp(fromC0 / 12, sa::kLowestOctave, sa::kHighestOctave);
    return {((fromC0 % 12) + 12) % 12, octave};
}

} // namespace

SaDialog::SaDialog(double frequency, double reference, QWidget *parent)
    : QDialog(parent)
    , cboNote(new QComboBox(this))
    , spnOctave(new QSpinBox(this))
    , spnReference(new QDoubleSpinBox(this))
    , spnFrequency(new QDoubleSpinBox(this))
    , lblResult(new QLabel(this))
    , cmdSound(new QPushButton(tr("&Sound Sa"), this))
    , lblSound(new QLabel(this))
{
    setObjectName(QStringLiteral("dlgSa"));
    setWindowTitle(tr("Set Sa"));

    cboNote->setObjectName(QStringLiteral("cboNote"));
    for (const std::string_view note : sa::kNotes)
        cboNote->addItem(QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())));
    spnOctave->setObjectName(QStringLiteral("spnOctave"));
    spnOctave->setRange(sa::kLowestOctave, sa::kHighestOctave);
    spnReference->setObjectName(QStringLiteral("spnReference"));
    spnReference->setRange(sa::kLowestReference, sa::kHighestReference);
    spnReference->setDecimals(1);
    spnReference->setSuffix(QStringLiteral(" Hz"));
    spnFrequency->setObjectName(QStringLiteral("spnFrequency"));
    spnFrequency->setRange(sa::kLowest, sa::kHighest);
    spnFrequency->setDecimals(2);
    spnFrequency->setSuffix(QStringLiteral(" Hz"));
    lblResult->setObjectName(QStringLiteral("lblResult"));
    cmdSound->setObjectName(QStringLiteral("cmdSound"));
    cmdSound->setAutoDefault(false); // Enter accepts the dialog, wherever the focus is
    lblSound->setObjectName(QStringLiteral("lblSound"));
    lblSound->setWordWrap(true);
    lblSound->hide();

    auto *form = new QFormLayout;
    form->addRow(tr("&Note:"), cboNote);
    form->addRow(tr("&Octave:"), spnOctave);
    form->addRow(tr("&A4 at:"), spnReference);
    form->addRow(tr("&Frequency:"), spnFrequency);
    form->addRow(tr("Sa:"), lblResult);
    // Each row's label is its control's buddy: a screen reader names the
    // control by it, and Alt with the underlined letter goes to it.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(cmdSound, QDialogButtonBox::ActionRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->addWidget(lblSound);

    const auto [note, octave] = nearestNote(frequency, reference);
    cboNote->setCurrentIndex(note);
    spnOctave->setValue(octave);
    spnReference->setValue(reference);
    spnFrequency->setValue(frequency);
    showResult();

    connect(cboNote, &QComboBox::currentIndexChanged, this, &SaDialog::noteChanged);
    connect(spnOctave, &QSpinBox::valueChanged, this, &SaDialog::noteChanged);
    connect(spnReference, &QDoubleSpinBox::valueChanged, this, &SaDialog::noteChanged);
    connect(spnFrequency, &QDoubleSpinBox::valueChanged, this, &SaDialog::showResult);
    connect(cmdSound, &QPushButton::clicked, this, [this] {
        showSoundFailure({});
        emit soundRequested(this->frequency());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

double SaDialog::frequency() const { return spnFrequency->value(); }

double SaDialog::reference() const { return spnReference->value(); }

void SaDialog::showSoundFailure(const QString &message)
{
    lblSound->setText(message);
    lblSound->setVisible(!message.isEmpty());
    // Read by a screen reader with the button that it speaks of.
    cmdSound->setAccessibleDescription(message);
}

void SaDialog::noteChanged()
{
    spnFrequency->setValue(
        sa::noteFrequency(cboNote->currentIndex(), spnOctave->value(), spnReference->value()));
}

void SaDialog::showResult()
{
    lblResult->setText(QString::fromStdString(sa::describe(frequency(), reference())));
}
