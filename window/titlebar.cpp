// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/titlebar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QWindow>

namespace {

// Side of each square button. Inside the 27-pixel bar this leaves a top of (27 − 23) / 2 = 2.
constexpr int kButton = 23;
// Icon side, used both for the pixmap and for its place: (27 − 16) / 2 = 5 from the top.
constexpr int kIcon = 16;

QToolButton *titleButton(const QString &symbol, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(symbol);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(true);
    // Like a window manager's buttons, these take no part in the tab order.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TitleBar::TitleBar(QWidget *window)
    : QWidget(window)
    , m_icon(new QLabel(this))
    , m_caption(new QLabel(window->windowTitle(), this))
    , m_minimize(titleButton(QStringLiteral("\u2013"), tr("Minimize"), this))
    , m_close(titleButton(QStringLiteral("\u00d7"), tr("Close window"), this))
{
    setObjectName(QStringLiteral("titleBar"));
    m_icon->setPixmap(window->windowIcon().pixmap(kIcon, kIcon));
    m_caption->setAlignment(Qt::AlignCenter);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    connect(m_minimize, &QToolButton::clicked, window, &QWidget::showMinimized);
    connect(m_close, &QToolButton::clicked, window, &QWidget::close);
    // The bar is sized here, because the filter sees only resizes that come later.
    setGeometry(0, 0, window->width(), kHeight);
    window->installEventFilter(this); // to span the window's width as it changes
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    // The parent is the window given to the constructor. Only its width is followed; the height
    // stays kHeight.
    if (watched == parent() && event->type() == QEvent::Resize)
        resize(static_cast<QResizeEvent *>(event)->size().width(), kHeight);
    return false;
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    // The drag goes to the window system, which needs a native window handle. Before the window
    // has one, a press does nothing.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
}

void TitleBar::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    // A little darker than the window's own background, with its brightness divided by 1.12.
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(112));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TitleBar::resizeEvent(QResizeEvent * /*event*/)
{
    // The layout runs from the right. At width 200: close sits at 175, minimize at 152, and the
    // icon spans 5 to 20. The caption starts at 24 and is 152 − 4 − 24 = 124 wide.
    const int top = (height() - kButton) / 2;
    m_close->setGeometry(width() - kButton - 2, top, kButton, kButton);
    m_minimize->setGeometry(m_close->x() - kButton, top, kButton, kButton);
    m_icon->setGeometry(5, (height() - kIcon) / 2, kIcon, kIcon);
    const int left = m_icon->geometry().right() + 4;
    m_caption->setGeometry(left, 0, m_minimize->x() - 4 - left, height());
}
