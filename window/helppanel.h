// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <QStringList>

// A panel that lines of text are printed on, one under the other from its
// top-left corner, like a sheet of paper. It keeps what was printed and
// paints it again whenever it is uncovered; a screen reader reads the same
// lines as its description. It shows the style's focus mark when it has the
// keyboard focus.
class HelpPanel : public QFrame
{
    Q_OBJECT

public:
    explicit HelpPanel(QWidget *parent = nullptr);

    // Erases everything printed and moves the print position back to the top.
    void clear();
    // Prints a line at the print position and moves it to the next line.
    void printLine(const QString &line = {});

    const QStringList &lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void linesChanged();

    QStringList m_lines;
};
