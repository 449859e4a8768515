// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTest>

// Keys to whatever control has the focus, as a user at the keyboard gives them.
inline void type(const QString &text) { QTest::keyClicks(nullptr, text); }

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}
