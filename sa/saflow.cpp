// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sa/saflow.h"

#include "sa/sadialog.h"
#include "sa/samodel.h"
#include "sound/player.h"
#include "synth/tones.h"

#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <array>
#include <memory>

namespace {

// Where a window of `size` goes beside `window`: to its right, else its
// left, below or above, whichever lies whole on the screen first.
QPoint besideTheWindow(const QWidget &window, QSize size)
{
    constexpr int kGap = 8;
    const QRect frame = window.frameGeometry();
    // The chooser gets a frame as the window has.
    const QRect inner = window.geometry();
    const QSize outer =
        size + QSize(frame.width() - inner.width(), frame.height() - inner.height());
    const std::array<QPoint, 4> places = {
        QPoint(frame.right() + 1 + kGap, frame.top()),
        QPoint(frame.left() - kGap - outer.width(), frame.top()),
        QPoint(frame.left(), frame.bottom() + 1 + kGap),
        QPoint(frame.left(), frame.top() - kGap - outer.height()),
    };
    if (!window.screen())
        return places.front();
    const QRect screen = window.screen()->availableGeometry();
    for (const QPoint &place : places) {
        if (screen.contains(QRect(place, outer)))
            return place;
    }
    // A screen too small for both side by side: as near the right as fits.
    return {std::clamp(places.front().x(), screen.left(), screen.right() + 1 - outer.width()),
            std::clamp(places.front().y(), screen.top(), screen.bottom() + 1 - outer.height())};
}

} // namespace

SaFlow::SaFlow(SaModel *sa, QWidget *window)
    : QObject(window)
    , m_sa(sa)
    , m_window(window)
    , m_player(new Player(this))
{
    m_player->setObjectName(QStringLiteral("saPlayer"));
    connect(m_player, &Player::failed, this, [this](const QString &message) {
        if (m_dialog)
            m_dialog->showSoundFailure(message);
    });
}

void SaFlow::open()
{
    if (m_dialog)
        return;
    emit opening();
    auto *dialog = new SaDialog(m_sa->frequency(), m_sa->reference(), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &SaDialog::soundRequested, this, &SaFlow::soundSa);
    // The drone plays each Sa chosen, so that the musician finds theirs by
    // ear before keeping it.
    connect(dialog, &SaDialog::chosen, m_sa, &SaModel::preview);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        m_player->stop(); // Sa's check is the chooser's, and goes with it
        // The keyboard comes back to where it was in the window, with or
        // without a window manager to hand it back.
        m_window->activateWindow();
        if (result == QDialog::Accepted)
            apply(dialog->frequency(), dialog->reference());
        else
            m_sa->revert();
    });
    if (m_makeControls)
        dialog->addControls(m_makeControls(dialog));
    dialog->move(besideTheWindow(*m_window, dialog->sizeHint()));
    dialog->open();
}

void SaFlow::setControls(std::function<QWidget *(QDialog *chooser)> make)
{
    m_makeControls = std::move(make);
}

void SaFlow::soundSa(double frequency)
{
    synth::Sound sound = synth::playTone(frequency, 1.0, Player::kSampleRate);
    if (sound.samples.empty()) {
        m_player->stop();
        m_dialog->showSoundFailure(QString::fromStdString(sound.reason));
        return;
    }
    m_player->play(std::make_shared<const std::vector<float>>(std::move(sound.samples)));
}

void SaFlow::apply(double frequency, double reference)
{
    const QString notKept = m_sa->set(frequency, reference);
    if (notKept.isEmpty())
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, m_window->windowTitle(), notKept,
                                QMessageBox::Ok, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, m_window, [window = m_window] { window->activateWindow(); });
    box->open();
}
