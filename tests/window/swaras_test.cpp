// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The Swaras window as a musician uses it from the main window: opened by
// Ctrl+T (in the Practice window too) or the answer's menu; worked from the
// keyboard alone; its rows heard from Sa and its aaroh and avaroh at the
// pace set, through a sound output of the test's own; a shruti chosen and
// kept for its raga; names typed as musicians type them; what was stored
// wrongly set aside and said; the table copied; "Practise this" handing
// over the set, the Practice window's target. The screen is a desktop's
// (wide_screen.json).
#include "practice/practicewindow.h"
#include "raga/names.h"
#include "sa/samodel.h"
#include "sound/player.h"
#include "swaras/swaraplayer.h"
#include "swaras/swaraswindow.h"
#include "synth/tones.h"
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "tests/window/keyboard.h"
#include "window/frmcents.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Keeps what it is asked to play.
class FakeOutput : public SoundOutput
{
public:
    explicit FakeOutput(std::vector<Samples> &played)
        : m_played(played)
    {}
    void play(Samples samples, int /*sampleRate*/, Failed /*failed*/) override
    {
        m_played.push_back(std::move(samples));
    }
    void stop() override {}

private:
    std::vector<Samples> &m_played;
};

QList<QWidget *> windowsOf(const char *className)
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits(className))
            windows.append(widget);
    }
    return windows;
}

template <typename Control> Control *control(const QWidget *window, const char *name)
{
    auto *found = window->findChild<Control *>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s", qPrintable(window->windowTitle()), name);
    return found;
}

// The table's cells as a screen reader reads them, a line a row, cells
// apart by " | ".
QStringList rows(const QTableView *table)
{
    QStringList lines;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data(Qt::AccessibleTextRole).toString());
        lines.append(cells.join(QStringLiteral(" | ")));
    }
    return lines;
}

QString cell(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

} // namespace

class TestSwaras : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromEitherWindow_data();
    void opensFromEitherWindow();
    void worksFromTheKeyboardAlone();
    void aShrutiChosenIsKeptForItsRaga();
    void clicksDoWhatKeysDo();
    void namesAreFoundAsTyped_data();
    void namesAreFoundAsTyped();
    void storedValuesSetAsideAreSaid_data();
    void storedValuesSetAsideAreSaid();
    void copiesTheTableForASpreadsheet();
    void practiseThisHandsOverTheSet();
    void keepsTheChoiceOnShowAndFollowsSa();

private:
    void writeSettings(const QString &text)
    {
        QDir().mkpath(QFileInfo(m_config->settingsFile()).path());
        QFile file(m_config->settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QString settingsText() const
    {
        QFile file(m_config->settingsFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void startMainWindow()
    {
        m_window = std::make_unique<FrmCents>();
        m_window->load();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_controls.emplace(m_window.get());
    }
    // Ctrl+T in the main window; the Swaras window, active, playing into
    // m_played.
    SwarasWindow *openSwaras()
    {
        press(Qt::Key_T, Qt::ControlModifier);
        const QList<QWidget *> windows = windowsOf("SwarasWindow");
        if (windows.size() != 1)
            qFatal("Ctrl+T opened %d Swaras windows", int(windows.size()));
        auto *swaras = static_cast<SwarasWindow *>(windows.constFirst());
        if (!QTest::qWaitForWindowActive(swaras))
            qFatal("the Swaras window does not become active");
        swaras->player()->player()->setOutput(std::make_unique<FakeOutput>(m_played));
        return swaras;
    }
    void choose(SwarasWindow *swaras, const QString &name)
    {
        QComboBox *chooser = control<QComboBox>(swaras, "cboRaga");
        chooser->setFocus();
        chooser->lineEdit()->selectAll();
        // Typed as an input method gives it: keys cannot give "ā".
        chooser->lineEdit()->insert(name);
        press(Qt::Key_Return);
    }
    // The last sound played, against what it should be.
    void heard(const synth::Sound &expected)
    {
        QVERIFY(!m_played.empty());
        QVERIFY(expected.reason.empty());
        QCOMPARE(m_played.back()->size(), expected.samples.size());
        QCOMPARE(*m_played.back(), expected.samples);
    }

    std::optional<ConfigFolder> m_config;
    std::vector<SoundOutput::Samples> m_played;
    std::unique_ptr<FrmCents> m_window;
    std::optional<Controls> m_controls;
};

void TestSwaras::initTestCase()
{
    // Nothing reaches a real sound server: the Practice window listens at
    // one that is not there.
    qputenv("PULSE_SERVER", "unix:/nonexistent/veltrane-test/native");
}

void TestSwaras::init()
{
    m_config.emplace();
    m_played.clear();
    writeSettings(QStringLiteral("[Sa]\nfrequency=220\nreferenceA4=440\n"));
}

void TestSwaras::cleanup()
{
    m_controls.reset();
    m_window.reset();
    QVERIFY(windowsOf("SwarasWindow").isEmpty());
    QVERIFY(windowsOf("PracticeWindow").isEmpty());
}

void TestSwaras::opensFromEitherWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+T") << "Ctrl+T";
    QTest::newRow("the answer's menu") << "menu";
    QTest::newRow("Ctrl+T in the Practice window") << "Practice";
}

void TestSwaras::opensFromEitherWindow()
{
    QFETCH(QString, how);
    startMainWindow();
    QVERIFY(windowsOf("SwarasWindow").isEmpty()); // made when first asked for
    if (how == QLatin1String("menu")) {
        m_controls->answerAction(QStringLiteral("Swaras\u2026"))->trigger();
    } else if (how == QLatin1String("Practice")) {
        press(Qt::Key_L, Qt::ControlModifier);
        QWidget *practice = windowsOf("PracticeWindow").value(0);
        QVERIFY(practice);
        QVERIFY(QTest::qWaitForWindowActive(practice));
        press(Qt::Key_T, Qt::ControlModifier);
    } else {
        press(Qt::Key_T, Qt::ControlModifier);
    }
    QCOMPARE(windowsOf("SwarasWindow").size(), 1);
    auto *swaras = static_cast<SwarasWindow *>(windowsOf("SwarasWindow").constFirst());
    QVERIFY(QTest::qWaitForWindowActive(swaras));
    QCOMPARE(swaras->windowTitle(), QStringLiteral("Veltrane Swaras"));
    QCOMPARE(swaras->windowIcon().cacheKey(), m_window->windowIcon().cacheKey());
    // Bhairav at first, at the stored Sa, A3: every cell as a screen reader
    // has it, the marked swara read by its name.
    const auto *table = control<QTableView>(swaras, "tblSwaras");
    QCOMPARE(
        rows(table),
        QStringList(
            {"Sa | Sa | 1 | 1/1 | 0.00 | 220.00 | +0.00 | Play Sa",
             "Komal Re | Komal Re | 2 (lower) | 256/243 | 90.22 | 231.77 | -9.78 | Play Komal Re",
             "Ga | Ga | 8 (lower) | 5/4 | 386.31 | 275.00 | -13.69 | Play Ga",
             "Ma | Ma | 10 (lower) | 4/3 | 498.04 | 293.33 | -1.96 | Play Ma",
             "Pa | Pa | 14 | 3/2 | 701.96 | 330.00 | +1.96 | Play Pa",
             QStringLiteral("Komal Dha | Komal Dha | 15 (lower) | 128/81 | 792.18 | 347.65 | "
                            "-7.82 | Play Komal Dha"),
             "Ni | Ni | 21 (lower) | 15/8 | 1088.27 | 412.50 | -11.73 | Play Ni"}));
    QCOMPARE(cell(table, 1, 0), QStringLiteral("R\u0332e\u0332"));
    QCOMPARE(control<QLabel>(swaras, "lblSa")->text(),
             QStringLiteral("Sa A3 (safed 6, 220.00 Hz); every Hz and every sound from it"));
    // Beside the main window, not over it.
    QVERIFY(!swaras->frameGeometry().intersects(m_window->frameGeometry()));

    // Asked for again: the same window, not a second.
    m_window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
    press(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(windowsOf("SwarasWindow").size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), swaras);
}

void TestSwaras::worksFromTheKeyboardAlone()
{
    startMainWindow();
    SwarasWindow *swaras = openSwaras();
    auto *table = control<QTableView>(swaras, "tblSwaras");
    // The keyboard starts in the table, on Sa.
    QCOMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->currentIndex().row(), 0);
    press(Qt::Key_Return);
    heard(synth::playInterval(1.0f, 220.0, Player::kSampleRate));
    // Down to Komal Re, across its cells: Enter anywhere in the row plays it.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    QCOMPARE(table->currentIndex(), table->model()->index(1, 2));
    press(Qt::Key_Enter);
    heard(synth::playInterval(static_cast<float>(256.0 / 243.0), 220.0, Player::kSampleRate));
    QCOMPARE(m_played.size(), 2u);

    // Tab leaves the table for the buttons, in the order they are read;
    // Enter presses a button. The aaroh and the avaroh sound at the pace
    // shown, 60 swaras a minute, and at 120 once that is typed. (The
    // buttons' Alt keys are the desktop's: the test's platform has none.)
    const raga::Scale bhairav = raga::scaleOf(*raga::findChoice("Bhairav"));
    const auto phrase = [&bhairav](bool up, double seconds) {
        return synth::playSequence(up ? raga::aarohRatios(bhairav, bhairav.usual)
                                      : raga::avarohRatios(bhairav, bhairav.usual),
                                   220.0, seconds, Player::kSampleRate);
    };
    const auto focusIs = [](const char *name) {
        return QApplication::focusWidget() &&
               QApplication::focusWidget()->objectName() == QLatin1String(name);
    };
    press(Qt::Key_Tab);
    QVERIFY(focusIs("cmdAaroh"));
    press(Qt::Key_Return);
    heard(phrase(true, 1.0));
    press(Qt::Key_Tab);
    QVERIFY(focusIs("cmdAvaroh"));
    press(Qt::Key_Return);
    heard(phrase(false, 1.0));
    press(Qt::Key_Tab);
    QVERIFY(focusIs("spnPace"));
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("120"));
    press(Qt::Key_Tab);
    QVERIFY(focusIs("cmdPractise"));
    QCOMPARE(control<QSpinBox>(swaras, "spnPace")->value(), 120);
    QVERIFY2(settingsText().contains(QLatin1String("pace=120")), qPrintable(settingsText()));
    press(Qt::Key_Tab);
    QVERIFY(focusIs("chkDrone"));
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Backtab);
    QVERIFY(focusIs("cmdAaroh"));
    press(Qt::Key_Space);
    heard(phrase(true, 0.5));
    press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), table);
    // Esc closes it; the main window is as it was.
    press(Qt::Key_Escape);
    QTRY_VERIFY(!swaras->isVisible());
    QVERIFY(m_window->isVisible());
}

void TestSwaras::aShrutiChosenIsKeptForItsRaga()
{
    startMainWindow();
    SwarasWindow *swaras = openSwaras();
    auto *table = control<QTableView>(swaras, "tblSwaras");
    // F2 on Komal Re's row offers its two shrutis, Bhairav's own first;
    // Down and Enter take the higher.
    press(Qt::Key_Down);
    press(Qt::Key_F2);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList offered;
    for (const QAction *action : menu->actions())
        offered.append(action->text() + (action->isChecked() ? QStringLiteral(" (checked)") : ""));
    QCOMPARE(offered, QStringList({"2 (lower): 256/243, 90.22 cents, usual in Bhairav (checked)",
                                   "3 (higher): 16/15, 111.73 cents"}));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(cell(table, 1, 3), QStringLiteral("16/15"));
    QCOMPARE(cell(table, 1, 2), QStringLiteral("3 (higher)"));
    QCOMPARE(cell(table, 1, 5), QStringLiteral("234.67"));
    QVERIFY2(settingsText().contains(QLatin1String("bhairav\\komal-re=16/15")),
             qPrintable(settingsText()));
    QTRY_COMPARE(QApplication::focusWidget(), table);
    press(Qt::Key_Return);
    heard(synth::playInterval(static_cast<float>(16.0 / 15.0), 220.0, Player::kSampleRate));
    // Sa has one shruti: F2 says so.
    press(Qt::Key_Up);
    press(Qt::Key_F2);
    QCOMPARE(control<QLabel>(swaras, "lblNotice")->text(),
             QStringLiteral("Sa has one shruti only"));

    // For Bhairav only: Todi keeps its own ati-komal Re.
    choose(swaras, QStringLiteral("Todi"));
    QCOMPARE(cell(table, 1, 3), QStringLiteral("256/243"));
    // And the next time, in a window made afresh.
    m_controls.reset();
    m_window.reset();
    startMainWindow();
    swaras = openSwaras();
    choose(swaras, QStringLiteral("Bhairav"));
    QCOMPARE(cell(control<QTableView>(swaras, "tblSwaras"), 1, 3), QStringLiteral("16/15"));
}

void TestSwaras::clicksDoWhatKeysDo()
{
    startMainWindow();
    SwarasWindow *swaras = openSwaras();
    auto *table = control<QTableView>(swaras, "tblSwaras");
    const auto centre = [table](int row, int column) {
        return table->visualRect(table->model()->index(row, column)).center();
    };
    // A click on Ga's Play plays Ga from Sa; on its Shruti cell, offers its
    // two shrutis; on Pa's, which has one, nothing.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre(2, 7));
    heard(synth::playInterval(1.25f, 220.0, Player::kSampleRate));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre(2, 2));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("9 (higher): 81/64, 407.82 cents"));
    press(Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(cell(table, 2, 3), QStringLiteral("5/4"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre(4, 2));
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(m_played.size(), 1u);
}

void TestSwaras::namesAreFoundAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the list's name; empty: none found
    QTest::addColumn<int>("rows");
    QTest::newRow("a common spelling") << "bhairvi"
                                       << "Bhairavi" << 7;
    QTest::newRow("a short name") << "Darbari"
                                  << "Darbari Kanada" << 7;
    QTest::newRow("with diacritics") << "Mālkauns"
                                     << "Malkauns" << 5;
    QTest::newRow("a thaat") << "kalyan thaat"
                             << "Kalyan thaat" << 7;
    QTest::newRow("the 22") << "22 shrutis"
                            << "All 22 shrutis" << 22;
    QTest::newRow("unknown") << "xyz"
                             << "" << 7;
}

void TestSwaras::namesAreFoundAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, rows);
    startMainWindow();
    SwarasWindow *swaras = openSwaras();
    choose(swaras, typed);
    const QComboBox *chooser = control<QComboBox>(swaras, "cboRaga");
    const auto *table = control<QTableView>(swaras, "tblSwaras");
    QCOMPARE(table->model()->rowCount(), rows);
    if (shown.isEmpty()) {
        QCOMPARE(QString::fromStdString(swaras->swaraSet().name), QStringLiteral("Bhairav"));
        QCOMPARE(control<QLabel>(swaras, "lblNotice")->text(),
                 QStringLiteral("No raga or thaat is called \u201cxyz\u201d here; the list holds "
                                "those that Veltrane knows"));
        return;
    }
    QCOMPARE(chooser->currentText(), shown);
    QCOMPARE(QString::fromStdString(swaras->swaraSet().name), shown);
    // The keyboard goes on to the table, to hear what was found.
    QCOMPARE(QApplication::focusWidget(), table);
}

void TestSwaras::storedValuesSetAsideAreSaid_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("pace");
    QTest::addColumn<QString>("komalRe");

    QTest::newRow("all well") << "[Swaras]\nchoice=todi\npace=90\n[Shrutis]\ntodi\\komal-re=16/15\n"
                              << ""
                              << "Todi" << 90 << "16/15";
    QTest::newRow("a raga unknown")
        << "[Swaras]\nchoice=yamam\n"
        << "The stored raga, \"yamam\", is none that Veltrane knows: Bhairav is shown"
        << "Bhairav" << 60 << "256/243";
    QTest::newRow("a pace out of range")
        << "[Swaras]\npace=500\n"
        << "The stored pace, \"500\", is no whole number of swaras a minute from 30 to 240: 60 "
           "is used"
        << "Bhairav" << 60 << "256/243";
    QTest::newRow("a shruti of another swara")
        << "[Shrutis]\nbhairav\\komal-re=9/8\n"
        << "The stored shruti of Komal Re in Bhairav, \"9/8\", is not 256/243 or 16/15: "
           "256/243 is used"
        << "Bhairav" << 60 << "256/243";
    QTest::newRow("no ratio at all") << "[Shrutis]\nbhairav\\komal-re=low\n"
                                     << "The stored shruti of Komal Re in Bhairav, \"low\", is not "
                                        "256/243 or 16/15: 256/243 is used"
                                     << "Bhairav" << 60 << "256/243";
}

void TestSwaras::storedValuesSetAsideAreSaid()
{
    QFETCH(QString, stored);
    QFETCH(QString, notice);
    QFETCH(QString, shown);
    QFETCH(int, pace);
    QFETCH(QString, komalRe);
    writeSettings(QStringLiteral("[Sa]\nfrequency=220\nreferenceA4=440\n") + stored);
    const QString before = settingsText();
    startMainWindow();
    SwarasWindow *swaras = openSwaras();
    QCOMPARE(control<QLabel>(swaras, "lblNotice")->text(), notice);
    QCOMPARE(QString::fromStdString(swaras->swaraSet().name), shown);
    QCOMPARE(control<QSpinBox>(swaras, "spnPace")->value(), pace);
    QCOMPARE(cell(control<QTableView>(swaras, "tblSwaras"), 1, 3), komalRe);
    // Never overwritten without a choice of the musician's.
    swaras->close();
    QCOMPARE(settingsText(), before);
}

void TestSwaras::copiesTheTableForASpreadsheet()
{
    startMainWindow();
    SwarasWindow *swaras = openSwaras();
    choose(swaras, QStringLiteral("Bhupali"));
    press(Qt::Key_C, Qt::ControlModifier);
    const QString bhupali = QStringLiteral("Bhupali (Kalyan thaat), Sa A3 (safed 6, 220.00 Hz)\n"
                                           "Swara\tName\tShruti\tRatio\tCents\tHz\tFrom ET\n"
                                           "Sa\tSa\t1\t1/1\t0.00\t220.00\t+0.00\n"
                                           "Re\tRe\t5 (higher)\t9/8\t203.91\t247.50\t+3.91\n"
                                           "Ga\tGa\t8 (lower)\t5/4\t386.31\t275.00\t-13.69\n"
                                           "Pa\tPa\t14\t3/2\t701.96\t330.00\t+1.96\n"
                                           "Dha\tDha\t17 (lower)\t5/3\t884.36\t366.67\t-15.64\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), bhupali);
    // From the buttons too; but a name selected in the list is copied as
    // any selected text is.
    QGuiApplication::clipboard()->clear();
    control<QPushButton>(swaras, "cmdAaroh")->setFocus();
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), bhupali);
    QLineEdit *name = control<QComboBox>(swaras, "cboRaga")->lineEdit();
    name->setFocus();
    name->selectAll();
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bhupali"));
}

void TestSwaras::practiseThisHandsOverTheSet()
{
    startMainWindow();
    SwarasWindow *swaras = openSwaras();
    std::optional<raga::SwaraSet> handed;
    connect(swaras, &SwarasWindow::practise, this,
            [&handed](const raga::SwaraSet &set) { handed = set; });
    choose(swaras, QStringLiteral("Bhupali"));
    control<QPushButton>(swaras, "cmdPractise")->setFocus();
    press(Qt::Key_Space);
    QVERIFY(handed);
    QCOMPARE(handed->name, std::string("Bhupali"));
    QCOMPARE(handed->varjit, (std::vector<std::string>{"Ma", "Ni"}));
    QStringList swarasHanded;
    for (const raga::TunedSwara &swara : handed->swaras)
        swarasHanded.append(
            QStringLiteral("%1 %2 %3/%4 %5")
                .arg(QString::fromStdString(swara.name), QString::fromStdString(swara.marked))
                .arg(swara.numerator)
                .arg(swara.denominator)
                .arg(swara.cents, 0, 'f', 2));
    QCOMPARE(swarasHanded, QStringList({"Sa Sa 1/1 0.00", "Re Re 9/8 203.91", "Ga Ga 5/4 386.31",
                                        "Pa Pa 3/2 701.96", "Dha Dha 5/3 884.36"}));
    // The main window takes it to the Practice window, as its target.
    QCOMPARE(windowsOf("PracticeWindow").size(), 1);
    QWidget *practice = windowsOf("PracticeWindow").constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(practice));
    QCOMPARE(control<QLabel>(practice, "target")->text(),
             QStringLiteral("Target: Bhupali, 5 swaras"));
}

void TestSwaras::keepsTheChoiceOnShowAndFollowsSa()
{
    startMainWindow();
    SwarasWindow *swaras = openSwaras();
    choose(swaras, QStringLiteral("Yaman"));
    auto *table = control<QTableView>(swaras, "tblSwaras");
    QCOMPARE(cell(table, 2, 3), QStringLiteral("81/64")); // Yaman's Ga
    auto *sa = m_window->findChild<SaModel *>();
    QVERIFY(sa->set(110.0, 440.0).isEmpty());
    QCOMPARE(cell(table, 2, 5), QStringLiteral("139.22"));
    QCOMPARE(control<QLabel>(swaras, "lblSa")->text(),
             QStringLiteral("Sa A2 (safed 6, 110.00 Hz); every Hz and every sound from it"));
    // Kept as it is chosen: open again, Yaman.
    m_controls.reset();
    m_window.reset();
    QVERIFY2(settingsText().contains(QLatin1String("choice=yaman")), qPrintable(settingsText()));
    startMainWindow();
    swaras = openSwaras();
    QCOMPARE(QString::fromStdString(swaras->swaraSet().name), QStringLiteral("Yaman"));
}

QTEST_MAIN(TestSwaras)
#include "swaras_test.moc"
