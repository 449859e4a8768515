// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/sadialog.h"

#include "sa/pitch.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

QString hertz(double frequency) { return QStringLiteral("%1 Hz").arg(frequency, 0, 'f', 2); }

// The octaves that Sa's range reaches, at any reference pitch: 20 Hz lies in
// octave 0, and 2000 Hz in octave 6 at A4 = 440 Hz, in octave 7 below
// A4 = 433 Hz (nearest C7).
int octaveOf(double frequency, double reference)
{
    return sa::nearestNote(frequency, reference).value_or(sa::NearestNote{}).octave;
}
const int kLowestOctave = octaveOf(sa::kLowest, sa::kHighestReference);
const int kHighestOctave = octaveOf(sa::kHighest, sa::kLowestReference);

// A frequency as typed: a number, with a decimal point or the desktop
// language's decimal sign ("261,63"), and "Hz" after it or not. A thousands
// separator is no part of it: "1,500" is not 1500.
std::optional<double> typedFrequency(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1String("hz"), Qt::CaseInsensitive))
        text.chop(2);
    text = text.trimmed();
    for (QLocale locale : {QLocale::c(), QLocale()}) {
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double frequency = locale.toDouble(text, &ok);
        if (ok && std::isfinite(frequency))
            return frequency;
    }
    return std::nullopt;
}

} // namespace

SaDialog::SaDialog(double frequency, double reference, QWidget *parent)
    : QDialog(parent)
    , cboNote(new QComboBox(this))
    , spnOctave(new QSpinBox(this))
    , spnReference(new QDoubleSpinBox(this))
    , txtFrequency(new QLineEdit(this))
    , lblResult(new QLabel(this))
    , cmdSound(new QPushButton(tr("&Sound Sa"), this))
    , cmdOk(nullptr)
    , lblSound(new QLabel(this))
    , m_frequency(frequency)
    , m_reference(reference)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("dlgSa"));
    setWindowTitle(tr("Set Sa"));

    cboNote->setObjectName(QStringLiteral("cboNote"));
    for (int note = 0; note < 12; ++note)
        cboNote->addItem(fromStd(sa::noteAndKey(note)));
    spnOctave->setObjectName(QStringLiteral("spnOctave"));
    spnOctave->setRange(kLowestOctave, kHighestOctave);
    spnReference->setObjectName(QStringLiteral("spnReference"));
    spnReference->setRange(sa::kLowestReference, sa::kHighestReference);
    spnReference->setDecimals(1);
    spnReference->setSuffix(QStringLiteral(" Hz"));
    txtFrequency->setObjectName(QStringLiteral("txtFrequency"));
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    cmdSound->setObjectName(QStringLiteral("cmdSound"));
    cmdSound->setAutoDefault(false); // Enter accepts the dialog, wherever the focus is
    lblSound->setObjectName(QStringLiteral("lblSound"));
    lblSound->setWordWrap(true);
    lblSound->hide();

    auto *form = new QFormLayout;
    form->addRow(tr("&Note:"), cboNote);
    form->addRow(tr("&Octave:"), spnOctave);
    form->addRow(tr("&A4 at:"), spnReference);
    form->addRow(tr("&Frequency:"), txtFrequency);
    form->addRow(tr("Sa:"), lblResult);
    // Each row's label is its control's buddy: a screen reader names the
    // control by it, and Alt with the underlined letter goes to it.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdOk = buttons->button(QDialogButtonBox::Ok);
    buttons->addButton(cmdSound, QDialogButtonBox::ActionRole);
    m_layout->addLayout(form);
    m_layout->addWidget(buttons);
    m_layout->addWidget(lblSound);

    // The fields show Sa as given; only the user's changes change it.
    {
        const QSignalBlocker blockReference(spnReference);
        spnReference->setValue(reference);
    }
    showNearestNote();
    txtFrequency->setText(hertz(frequency));
    showResult();

    connect(cboNote, &QComboBox::currentIndexChanged, this, &SaDialog::noteChosen);
    connect(spnOctave, &QSpinBox::valueChanged, this, &SaDialog::noteChosen);
    connect(spnReference, &QDoubleSpinBox::valueChanged, this, &SaDialog::referenceChosen);
    connect(txtFrequency, &QLineEdit::textEdited, this, &SaDialog::frequencyTyped);
    connect(cmdSound, &QPushButton::clicked, this, [this] {
        showSoundFailure({});
        emit soundRequested(m_frequency);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SaDialog::showSoundFailure(const QString &message)
{
    lblSound->setText(message);
    lblSound->setVisible(!message.isEmpty());
    // Read by a screen reader with the button that it speaks of.
    cmdSound->setAccessibleDescription(message);
}

void SaDialog::addControls(QWidget *controls)
{
    controls->setParent(this);
    m_layout->insertWidget(1, controls); // above the buttons
    setTabOrder(txtFrequency, controls);
}

void SaDialog::noteChosen()
{
    const int octave = spnOctave->value();
    const double frequency = sa::noteFrequency(cboNote->currentIndex(), octave, m_reference);
    txtFrequency->setText(hertz(frequency));
    if (!sa::isSa(frequency)) {
        const QString note = fromStd(sa::NearestNote{cboNote->currentIndex(), octave, 0.0}.name());
        showResult(
            frequency < sa::kLowest
                ? tr("%1 (%2) lies below 20 Hz, the lowest Sa").arg(note, hertz(frequency))
                : tr("%1 (%2) lies above 2000 Hz, the highest Sa").arg(note, hertz(frequency)));
        return;
    }
    m_frequency = frequency;
    showResult();
    emit chosen(m_frequency, m_reference);
}

void SaDialog::referenceChosen(double reference)
{
    m_reference = reference;
    noteChosen(); // the note chosen, tuned to the new A4
}

void SaDialog::frequencyTyped()
{
    const std::optional<double> typed = typedFrequency(txtFrequency->text());
    if (txtFrequency->text().trimmed().isEmpty()) {
        showResult(tr("Type Sa's frequency, from 20 to 2000 Hz"));
        return;
    }
    if (!typed) {
        showResult(tr("\"%1\" is no frequency: type one from 20 to 2000 Hz, such as 138.59")
                       .arg(txtFrequency->text().trimmed().left(20)));
        return;
    }
    if (!sa::isSa(*typed)) {
        showResult(tr("%1 is no Sa: type a frequency from 20 to 2000 Hz").arg(hertz(*typed)));
        return;
    }
    m_frequency = *typed;
    showNearestNote();
    showResult();
    emit chosen(m_frequency, m_reference);
}

void SaDialog::showNearestNote()
{
    const auto nearest = sa::nearestNote(m_frequency, m_reference);
    if (!nearest)
        return;
    const QSignalBlocker blockNote(cboNote);
    const QSignalBlocker blockOctave(spnOctave);
    cboNote->setCurrentIndex(nearest->note);
    spnOctave->setValue(nearest->octave);
}

void SaDialog::showResult(const QString &problem)
{
    QString result = problem;
    if (result.isEmpty()) {
        // "C♯3 (kali 1, 138.59 Hz)" where Sa is a note, to the hundredth
        // of a hertz; else "140.00 Hz: C♯3 +18 cents".
        result = fromStd(sa::describe(m_frequency, m_reference));
        const auto nearest = sa::nearestNote(m_frequency, m_reference);
        if (nearest && std::fabs(m_frequency - sa::noteFrequency(nearest->note, nearest->octave,
                                                                 m_reference)) >= 0.005)
            result =
                hertz(m_frequency) + QStringLiteral(": ") + fromStd(nearest->nameWithOffset(0));
    }
    lblResult->setText(result);
    // A screen reader reads with the field what it made of the text.
    txtFrequency->setAccessibleDescription(result);
    cmdOk->setEnabled(problem.isEmpty());
    cmdSound->setEnabled(problem.isEmpty());
}
