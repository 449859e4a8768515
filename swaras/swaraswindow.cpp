// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "swaras/swaraswindow.h"

#include "raga/names.h"
#include "swaras/playbuttondelegate.h"
#include "swaras/shrutidelegate.h"
#include "swaras/swaraplayer.h"
#include "swaras/swarassettings.h"
#include "swaras/swaratablemodel.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Names and cells from the raga library reach Qt through here.
QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// A label for a line of words. It wraps instead of widening the window, and its text can be
// selected with the mouse so it can be copied.
QLabel *line(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Builds every widget, lays them out and sets the tab order, then reads the settings and connects
// the signals, and only then calls choose(m_kept). It must come in that order because choose()
// depends on currentIndexChanged calling it back: before the connect, it would move the list and
// show nothing.
SwarasWindow::SwarasWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_model(new SwaraTableModel(this))
    , m_player(new SwaraPlayer(this))
    , m_chooser(new QComboBox(this))
    , m_about(line(this, "lblAbout"))
    , m_aaroh(line(this, "lblAaroh"))
    , m_avaroh(line(this, "lblAvaroh"))
    , m_saLabel(line(this, "lblSa"))
    , m_table(new QTableView(this))
    , m_aarohButton(new QPushButton(tr("&Aaroh"), this))
    , m_avarohButton(new QPushButton(tr("Avar&oh"), this))
    , m_pace(new QSpinBox(this))
    , m_practise(new QPushButton(tr("Pra&ctise this"), this))
    , m_notice(line(this, "lblNotice"))
    , m_controls(new QHBoxLayout)
{
    setObjectName(QStringLiteral("swarasWindow"));
    setWindowTitle(tr("Veltrane Swaras"));

    m_chooser->setObjectName(QStringLiteral("cboRaga"));
    // The list is editable so that a name can be typed. NoInsert keeps anything typed from
    // becoming a new item, so the items stay one for one with m_choices.
    m_chooser->setEditable(true);
    m_chooser->setInsertPolicy(QComboBox::NoInsert);
    m_chooser->setMaxVisibleItems(20);
    // The list holds the names in the order of m_choices, so an item's index is its choice's
    // index.
    m_choices = raga::allChoices();
    for (const raga::Choice &choice : m_choices)
        m_chooser->addItem(fromStd(raga::scaleOf(choice).name));
    // A name typed is matched as musicians write it when Enter is pressed
    // (Kalyan is Yaman, "malk" Malkauns); a completion offered as it is typed
    // would take Kalyan for Kalyan thaat.
    m_chooser->setCompleter(nullptr);
    auto *chooserCaption = new QLabel(tr("&Raga, thaat or shrutis:"), this);
    chooserCaption->setBuddy(m_chooser);

    m_table->setObjectName(QStringLiteral("tblSwaras"));
    m_table->setModel(m_model);
    m_table->setItemDelegateForColumn(raga::ShrutiColumn, new ShrutiDelegate(m_table));
    auto *playButtons = new PlayButtonDelegate(m_table);
    m_table->setItemDelegateForColumn(SwaraTableModel::kPlayColumn, playButtons);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view opens no editor by itself; a shruti is chosen through chooseShruti's menu, reached
    // by F2 or by a click on the Shruti cell.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table: arrows move within it.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->setWordWrap(false);
    // Key presses in the table reach eventFilter first: Enter plays, F2 offers shrutis and Ctrl+C
    // copies.
    m_table->installEventFilter(this);
    auto *tableCaption = new QLabel(tr("&Swaras:"), this);
    tableCaption->setBuddy(m_table);

    for (QPushButton *button : {m_aarohButton, m_avarohButton, m_practise})
        button->setAutoDefault(true); // Enter presses it when it has the focus, as Space does
    m_aarohButton->setObjectName(QStringLiteral("cmdAaroh"));
    m_aarohButton->setToolTip(tr("Plays the aaroh, up from Sa, at the pace set"));
    m_avarohButton->setObjectName(QStringLiteral("cmdAvaroh"));
    m_avarohButton->setToolTip(tr("Plays the avaroh, down to Sa, at the pace set"));
    m_practise->setObjectName(QStringLiteral("cmdPractise"));
    m_practise->setToolTip(
        tr("Sings against these swaras in the Practice window: each one a target"));
    m_pace->setObjectName(QStringLiteral("spnPace"));
    // The same bounds as the settings, so a pace shown here is one the settings accept.
    m_pace->setRange(SwarasSettings::kSlowest, SwarasSettings::kFastest);
    m_pace->setSingleStep(10);
    m_pace->setSuffix(tr(" swaras a minute"));
    m_pace->setKeyboardTracking(false); // a pace typed is kept once, when it is done
    auto *paceCaption = new QLabel(tr("&Pace:"), this);
    paceCaption->setBuddy(m_pace);

    // The notice is read under its name, with its words as description.
    m_notice->setAccessibleName(tr("Notice"));
    auto *hint = line(this, "lblHint");
    hint->setText(tr("Enter plays a swara from Sa; F2 offers the two shrutis of a swara that has "
                     "two, the one chosen kept for the raga; Ctrl+C copies the table."));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(chooserCaption);
    top->addWidget(m_chooser, 1);
    layout->addLayout(top);
    layout->addWidget(m_about);
    layout->addWidget(m_aaroh);
    layout->addWidget(m_avaroh);
    layout->addWidget(m_saLabel);
    layout->addWidget(tableCaption);
    layout->addWidget(m_table, 1);
    layout->addWidget(hint);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_aarohButton);
    buttons->addWidget(m_avarohButton);
    buttons->addWidget(paceCaption);
    buttons->addWidget(m_pace);
    buttons->addStretch(1);
    buttons->addWidget(m_practise);
    layout->addLayout(buttons);
    layout->addWidget(m_notice);
    layout->addLayout(m_controls);

    setTabOrder(m_chooser, m_table);
    setTabOrder(m_table, m_aarohButton);
    setTabOrder(m_aarohButton, m_avarohButton);
    setTabOrder(m_avarohButton, m_pace);
    setTabOrder(m_pace, m_practise);

    // The pace is set before valueChanged is connected, so loading it does not save it back.
    const SwarasSettings settings = SwarasSettings::load();
    // Set before choose(m_kept), so that first choice equals m_kept and is not saved again.
    m_kept = settings.choice;
    m_pace->setValue(settings.pace);
    // Only an index inside m_choices reaches choose(); a -1 from an emptied list is ignored.
    connect(m_chooser, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < m_choices.size())
            choose(m_choices.at(static_cast<std::size_t>(index)));
    });
    connect(m_chooser->lineEdit(), &QLineEdit::returnPressed, this, &SwarasWindow::chooseTyped);
    // Each settled pace is saved at once. An empty string back clears the notice; anything else
    // says why the pace was not kept.
    connect(m_pace, &QSpinBox::valueChanged, this,
            [this](int pace) { tell(SwarasSettings::savePace(pace)); });
    connect(m_model, &SwaraTableModel::shrutiChosen, this, &SwarasWindow::keepShruti);
    connect(playButtons, &PlayButtonDelegate::clicked, this,
            [this](const QModelIndex &index) { playRow(index.row()); });
    // A click on the Shruti cell opens the menu only where the swara has two shrutis; other cells
    // do nothing here.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == raga::ShrutiColumn && m_model->offersShrutis(index.row()))
            chooseShruti(index.row());
    });
    connect(m_aarohButton, &QPushButton::clicked, this, [this] { playPhrase(true); });
    connect(m_avarohButton, &QPushButton::clicked, this, [this] { playPhrase(false); });
    connect(m_practise, &QPushButton::clicked, this, [this] { emit practise(swaraSet()); });
    // What the player reports is shown in the notice line, as other notices are.
    connect(m_player, &SwaraPlayer::failed, this, &SwarasWindow::tell);
    // Both the combo box and its line edit are watched, since Ctrl+C arrives at whichever has the
    // focus.
    m_chooser->installEventFilter(this);
    m_chooser->lineEdit()->installEventFilter(this);

    // As wide as the table's columns need for the widest cells, which are
    // the 22 shrutis', with room for a scroll bar: they take more rows than
    // there is room for.
    m_model->show(raga::scaleOf({raga::Choice::Kind::Shrutis, 0}), {});
    m_table->resizeColumnsToContents();
    // For example, a 500 px header, a 1 px frame on each side and a 16 px scroll bar give 518 px.
    // Margins of 11 px each side make the window 540 px, unless its size hint is wider. The height
    // is 40 lines of text.
    const int tableWidth = m_table->horizontalHeader()->length() + 2 * m_table->frameWidth() +
                           m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QMargins margins = layout->contentsMargins();
    resize(std::max(tableWidth + margins.left() + margins.right(), sizeHint().width()),
           fontMetrics().height() * 40);

    choose(m_kept); // says what of its shrutis was set aside
    // The settings' notice goes first, then what choose() just said about the shrutis, joined by
    // "; ", since each tell() replaces what was shown before.
    if (!settings.notice.isEmpty())
        tell(m_notice->text().isEmpty()
                 ? settings.notice
                 : settings.notice + QStringLiteral("; ") + m_notice->text());
    // Sa starts at m_sa's initial value, 261.63 Hz. setSa also fills the table's Hz and the Sa
    // line, and stops any sound.
    setSa(m_sa, tr("middle C (safed 1, 261.63 Hz)"));
    // The keyboard starts in the table: arrows, and Enter to hear a swara.
    m_table->setFocus(Qt::OtherFocusReason);
}

// Sa is kept both in the window and in the model. playRow and playPhrase use m_sa, the table's Hz
// come from the model's copy, and copyTable's title uses m_saName.
void SwarasWindow::setSa(double frequency, const QString &name)
{
    m_sa = frequency;
    m_saName = name;
    m_model->setSa(frequency);
    m_saLabel->setText(tr("Sa %1; every Hz and every sound from it").arg(name));
    // What sounds from the old Sa is no longer what the table says.
    m_player->stop();
}

// The controls go in m_controls, the last row of the layout, below the notice line.
void SwarasWindow::addControls(QWidget *controls) { m_controls->addWidget(controls); }

// This is a reference to the model's own set, so it shows later shruti changes.
const raga::SwaraSet &SwarasWindow::swaraSet() const { return m_model->swaraSet(); }

// This runs in two passes when the list shows another item. The first pass only moves the list,
// and its currentIndexChanged calls choose() again with the same choice. The second pass, finding
// the index already current, does the work. A choice missing from m_choices is ignored.
void SwarasWindow::choose(raga::Choice choice)
{
    const auto at = std::find(m_choices.begin(), m_choices.end(), choice);
    if (at == m_choices.end())
        return;
    const int index = static_cast<int>(at - m_choices.begin());
    if (m_chooser->currentIndex() != index) {
        m_chooser->setCurrentIndex(index); // calls back, once
        return;
    }
    // Replaces whatever was typed with the item's full name.
    m_chooser->setEditText(m_chooser->itemText(index));
    QString notice;
    const raga::Scale scale = raga::scaleOf(choice);
    // The model gets the scale at the musician's stored shrutis, and showScale then reads from the
    // model, so it must follow.
    m_model->show(scale, SwarasSettings::loadTuning(scale, &notice));
    showScale();
    m_player->stop();
    // The choice is written only when it differs from what the settings hold. Notices from loading
    // the shrutis and from saving are joined with "; ".
    if (!(choice == m_kept)) {
        m_kept = choice;
        const QString unkept = SwarasSettings::saveChoice(scale);
        if (!unkept.isEmpty())
            notice = notice.isEmpty() ? unkept : notice + QStringLiteral("; ") + unkept;
    }
    tell(notice);
}

// Called on Enter in the list's line edit. A name found is chosen like a pick from the list. A
// name not found leaves the scale as it is, and the notice quotes only the first 40 characters of
// what was typed.
void SwarasWindow::chooseTyped()
{
    const QString typed = m_chooser->currentText();
    if (const std::optional<raga::Choice> choice = raga::findChoice(typed.toStdString())) {
        choose(*choice);
        // The keyboard goes on to the table, to hear what was found.
        m_table->setFocus(Qt::OtherFocusReason);
        return;
    }
    tell(tr("No raga or thaat is called \u201c%1\u201d here; the list holds those that Veltrane "
            "knows")
             .arg(typed.left(40)));
}

// Fills the labels from the model's scale. The 22 shrutis have no phrase, so their lines say in
// words what Aaroh and Avaroh play.
void SwarasWindow::showScale()
{
    const raga::Scale &scale = m_model->scale();
    const QString name = fromStd(scale.name);
    m_about->setText(fromStd(raga::aboutScale(scale)));
    const bool phrases = scale.choice.kind != raga::Choice::Kind::Shrutis;
    m_aaroh->setText(phrases ? tr("Aaroh: %1").arg(fromStd(raga::markedPhrase(scale.aaroh)))
                             : tr("Aaroh: the 22 up to Tar Sa"));
    m_avaroh->setText(phrases ? tr("Avaroh: %1").arg(fromStd(raga::markedPhrase(scale.avaroh)))
                              : tr("Avaroh: the 22 down from Tar Sa"));
    // Read aloud, the marks would be letters and lines: the swaras by name.
    m_aaroh->setAccessibleName(
        phrases ? tr("Aaroh: %1").arg(fromStd(raga::spokenPhrase(scale.aaroh))) : m_aaroh->text());
    m_avaroh->setAccessibleName(
        phrases ? tr("Avaroh: %1").arg(fromStd(raga::spokenPhrase(scale.avaroh)))
                : m_avaroh->text());
    m_table->setAccessibleName(tr("Swaras of %1").arg(name));
    // The reset left no current row. Row 0 is made current so that Enter and F2 have a row to act
    // on.
    m_table->setCurrentIndex(m_model->index(0, 0));
}

// A row out of range, such as -1 when none is current, plays nothing. The swara's ratio is taken
// at the shruti chosen, from m_sa.
void SwarasWindow::playRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Clears any earlier notice, so it does not stand beside the new sound.
    tell({});
    m_player->playSwara(swaraSet().swaras.at(static_cast<std::size_t>(row)).ratio(), m_sa);
}

// The ratios come from the scale at the model's tuning, so a shruti chosen in the table is heard
// in the aaroh and avaroh too. The pace is the spin box's value.
void SwarasWindow::playPhrase(bool up)
{
    tell({});
    const raga::Scale &scale = m_model->scale();
    m_player->playPhrase(up ? raga::aarohRatios(scale, m_model->tuning())
                            : raga::avarohRatios(scale, m_model->tuning()),
                         m_sa, m_pace->value());
}

// Offers a swara's two shrutis as a checkable menu below its Shruti cell. Picking one goes to the
// model's setShruti, whose shrutiChosen signal reaches keepShruti to save it.
void SwarasWindow::chooseShruti(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const raga::TunedSwara &swara = swaraSet().swaras.at(static_cast<std::size_t>(row));
    if (!m_model->offersShrutis(row)) {
        tell(tr("%1 has one shruti only").arg(fromStd(swara.name)));
        return;
    }
    // The two, each with its ratio and cents, the raga's usual one said so:
    // a menu, which the keyboard and a screen reader know as one.
    const QModelIndex cell = m_model->index(row, raga::ShrutiColumn);
    // Makes the cell current, so the table's focus and the menu's place agree.
    m_table->setCurrentIndex(cell);
    auto *menu = new QMenu(m_table);
    menu->setObjectName(QStringLiteral("shrutiMenu"));
    // A new menu is built on every call, and it deletes itself once closed, so menus do not pile
    // up under the table.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(tr("Shruti of %1").arg(fromStd(swara.name)));
    const int usual = m_model->scale().usual.at(static_cast<std::size_t>(swara.step));
    // The group is exclusive, so only one of the two shows as checked.
    auto *oneOfTwo = new QActionGroup(menu);
    for (const calc::Shruti &shruti : raga::shrutisOf(swara.step)) {
        QString text = tr("%1 (%2): %3/%4, %5 cents")
                           .arg(shruti.number)
                           .arg(fromStd(std::string(shruti.place)))
                           .arg(shruti.numerator)
                           .arg(shruti.denominator)
                           .arg(fromStd(raga::decimal(shruti.cents(), 2)));
        if (shruti.number == usual)
            text += tr(", usual in %1").arg(fromStd(m_model->scale().name));
        QAction *action = menu->addAction(text);
        action->setCheckable(true);
        action->setActionGroup(oneOfTwo);
        // The shruti in use starts checked and active, so the keyboard starts on it.
        action->setChecked(shruti.number == swara.shruti);
        if (action->isChecked())
            menu->setActiveAction(action);
        // Row and number are captured by value. Choosing the shruti already in use makes setShruti
        // return early, with nothing signalled or saved.
        connect(action, &QAction::triggered, this,
                [this, row, number = shruti.number] { m_model->setShruti(row, number); });
    }
    // The cell's rectangle is in viewport coordinates, so it is mapped to the screen. popup()
    // returns at once, without waiting for a choice.
    const QRect place = m_table->visualRect(cell);
    menu->popup(m_table->viewport()->mapToGlobal(place.bottomLeft()));
}

// Reached through the model's shrutiChosen. The shruti is kept under the scale on show, by its
// step.
void SwarasWindow::keepShruti(int step, int shruti)
{
    tell(SwarasSettings::saveShruti(m_model->scale(), step, shruti));
}

// Copies a title line, the scale's heading and the name of Sa, followed by the table as
// tab-separated rows at m_sa.
void SwarasWindow::copyTable() const
{
    const QString title = tr("%1, Sa %2").arg(fromStd(raga::headingOf(m_model->scale())), m_saName);
    QGuiApplication::clipboard()->setText(title + QLatin1Char('\n') +
                                          fromStd(raga::tabSeparated(swaraSet(), m_sa)));
}

// The words are set both as text and as the accessible description, so a screen reader hears them
// under the name "Notice". Empty words clear the line.
void SwarasWindow::tell(const QString &words)
{
    m_notice->setText(words);
    m_notice->setAccessibleDescription(words);
}

// Returning true takes the key, and the watched widget never sees it. Ctrl+C copies from the table
// and from the list alike, unless text is selected in the name typed.
bool SwarasWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl+C copies the table, but a selection in the name typed copies as usual.
    const bool inTheName = watched == m_chooser || watched == m_chooser->lineEdit();
    if (key->matches(QKeySequence::Copy) &&
        !(inTheName && m_chooser->lineEdit()->hasSelectedText())) {
        copyTable();
        return true;
    }
    // In the table itself, not in a cell's editor, which takes its own keys.
    if (watched != m_table || !m_table->hasFocus())
        return false;
    // This may be -1; playRow and chooseShruti ignore it.
    const int row = m_table->currentIndex().row();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        playRow(row);
        return true;
    case Qt::Key_F2:
        chooseShruti(row);
        return true;
    default:
        return false;
    }
}

// Escape, or Ctrl+W with no other modifier, closes the window. Ctrl+C reaches here from widgets
// that do not take it themselves.
void SwarasWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
        close();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copyTable();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SwarasWindow::closeEvent(QCloseEvent *event)
{
    // Stops any sound before the window closes.
    m_player->stop();
    QWidget::closeEvent(event);
}
