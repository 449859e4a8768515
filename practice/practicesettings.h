// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "trace/tracemodel.h"
#include "words/heardwords.h"

#include <QString>

#include <optional>

class QSettings;

// The Practice window's choices as the user's settings keep them, in the
// [Practice] group: how swaras are measured ("swaras", just or equal
// temperament) and the saptaks the trace spans ("saptaks"). Each is written
// only when the user changes it. A value that cannot be read gives the
// default, and `notice` says so; the file keeps it until the user chooses
// again.
struct PracticeSettings {
    SwaraMeasure measure = SwaraMeasure::Just;
    SaptakRange range = SaptakRange::Madhya;
    QString notice; // why a stored value was set aside; empty when none was

    static PracticeSettings load(const QSettings &settings);
    static void save(QSettings &settings, SwaraMeasure measure);
    static void save(QSettings &settings, SaptakRange range);

    // A choice as the file writes it, and back; none for any other text.
    static QString text(SwaraMeasure measure);
    static QString text(SaptakRange range);
    static std::optional<SwaraMeasure> measureOf(const QString &text);
    static std::optional<SaptakRange> rangeOf(const QString &text);
};
