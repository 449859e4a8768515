// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QPixmap>

// The question mark that opens the help panel. It looks like nothing but its
// picture, takes no keyboard focus, and is a button so that a screen reader
// can name it and press it.
class QuestionMark : public QAbstractButton
{
    Q_OBJECT

public:
    explicit QuestionMark(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
