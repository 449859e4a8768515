// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/player.h"
#include "sound/soundfailure.h"
#include "sound/soundoutput.h"
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "tests/window/keyboard.h"
#include "window/frmcents.h"
#include "window/helptext.h"
#include "window/images/questionmark.xpm"
#include "window/keypreview.h"
#include "window/titlebar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QtMath>

#include <memory>
#include <optional>

namespace {

// What a rich-text tooltip reads as.
QString plainText(const QString &html)
{
    // Tags and entities are dropped, so a tooltip's rich text can be compared with the plain
    // accessible description it repeats.
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// Takes what the window plays, instead of a sound card, and fails as a real
// output can: at once (no server), or a while later from the event loop (cut
// off). It keeps the promise of every output: nothing is told after a stop,
// a newer play, or its end. What it saw is kept in a log that the test owns,
// since the window's player owns the output.
class FakeOutput : public SoundOutput
{
public:
    // None plays without complaint; AtOnce calls failed inside play itself, before play returns;
    // Later calls it 50 ms on, from the event loop, and only if nothing newer happened in between.
    enum class Failure { None, AtOnce, Later };
    // One Log gathers every FakeOutput made during a test, since fakeOutput() may install a fresh
    // output more than once while the log stays the same.
    struct Log {
        std::vector<std::size_t> played; // the length of each sound
        Samples last;                    // the newest sound
        int stops = 0;
        Failure failure = Failure::None; // how the next plays fail
    };

    // Only a reference is kept, so the Log must outlive this output.
    explicit FakeOutput(Log &log)
        : m_log(log)
    {}

    // Each play is numbered by its place in the log, 1 for the first. A Later failure captures
    // that number and the stop count, and is told only if both still match when its timer fires.
    // Example: play 1 is set to fail Later and play 2 starts within 50 ms; at 50 ms the log holds
    // two plays, 1 != 2, so play 1's failure is never told.
    void play(Samples samples, int /*sampleRate*/, Failed failed) override
    {
        const int play = int(m_log.played.size()) + 1;
        m_log.played.push_back(samples->size());
        m_log.last = samples;
        if (m_log.failure == Failure::AtOnce) {
            failed(SoundFailure::NoOutput);
        } else if (m_log.failure == Failure::Later) {
            // m_alive is the timer's context object, so if this output is destroyed within 50 ms,
            // Qt drops the call and the lambda never touches a deleted this or its log reference.
            QTimer::singleShot(50, &m_alive, [this, play, stops = m_log.stops, failed] {
                if (play == int(m_log.played.size()) && stops == m_log.stops)
                    failed(SoundFailure::CutOff);
            });
        }
    }
    // A stop only counts; a pending Later failure then finds the count changed and stays silent.
    void stop() override { ++m_log.stops; }

private:
    Log &m_log;
    QObject m_alive; // a later failure goes with the output
};

// Built once from soundFailureWords, so the tests compare with the exact words a failure gives
// rather than with a typed copy.
const QString kFailedAtOnce = soundFailureWords(SoundFailure::NoOutput);
const QString kFailedLater = soundFailureWords(SoundFailure::CutOff);

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after every one; a
// slot ending in _data supplies the rows its namesake runs once each.
class TestFrmCents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsCompactWithFocusInEntry();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void focusOrder();
    void foldingThePanelBringsTheFocusBack_data();
    void foldingThePanelBringsTheFocusBack();
    void keyPreviewSeesEachKeyOnce_data();
    void keyPreviewSeesEachKeyOnce();
    void helpPanelShowsItsFocus();
    void digitsOfAnyScript_data();
    void digitsOfAnyScript();
    void ownCaptionReadsWhole();
    void keys_data();
    void keys();
    void enterIsNotSwallowed();
    void everyEditClearsTheAnswer_data();
    void everyEditClearsTheAnswer();
    void noAnswerLeavesTheCaption();
    void escapeFromTheHelpPanel_data();
    void escapeFromTheHelpPanel();
    void helpOpensPrintsOnceAndCloses_data();
    void helpOpensPrintsOnceAndCloses();
    void helpLinesOneToSeven_data();
    void helpLinesOneToSeven();
    void helpPanelPaintsItsLines();
    void textFits_data();
    void textFits();
    void longPasteIsCutAtTheEntryLimit();
    void f1OpensTheHelpLikeTheQuestionMark();
    void helpNearTheScreensEdgeStaysOnIt_data();
    void helpNearTheScreensEdgeStaysOnIt();
    void copyPutsTheAnswerOnTheClipboard();
    void playSoundsTheIntervalOnDisplay_data();
    void playSoundsTheIntervalOnDisplay();
    void aPlayAgainSoundsTheSameAndNothingElse_data();
    void aPlayAgainSoundsTheSameAndNothingElse();
    void playNeedsAPlayableAnswer_data();
    void playNeedsAPlayableAnswer();
    void digitsAreDrawnWithRealGlyphs_data();
    void digitsAreDrawnWithRealGlyphs();
    void ctrlPBeforeEnterAnswersFirst_data();
    void ctrlPBeforeEnterAnswersFirst();
    void aClickOnTheHelpTextLeavesTheKeyboard();
    void wordsShownGoWithTheirAnswer();
    void wordsWrapBesideTheAnswer();
    void questionMarkSharpAtAnyScale_data();
    void questionMarkSharpAtAnyScale();
    void iconReadsAsACentSign_data();
    void iconReadsAsACentSign();
    void menuEntriesFollowWhatCanBePlayed_data();
    void menuEntriesFollowWhatCanBePlayed();
    void anEditStopsTheSound();
    void noSoundServerIsToldAndTheWindowGoesOn();
    void aFailedPlayIsToldOnlyToItsOwnAnswer_data();
    void aFailedPlayIsToldOnlyToItsOwnAnswer();
    void readableUnderADarkPalette_data();
    void readableUnderADarkPalette();
    void answerCarriesWordsOnTheInterval_data();
    void answerCarriesWordsOnTheInterval();

private:
    // Plays through a fake output instead of a sound card; returns its log.
    FakeOutput::Log &fakeOutput()
    {
        // The player is found by its object name and given a fresh fake output; the window must
        // already exist, so this is called inside a test, after init.
        m_window->findChild<Player *>(QStringLiteral("answerPlayer"))
            ->setOutput(std::make_unique<FakeOutput>(m_output));
        return m_output;
    }

    std::optional<ConfigFolder> m_config; // Sa is middle C in each test
    FakeOutput::Log m_output; // outlives every window: a window stops its sound as it goes
    // A new window for every test, so no state carries from one test to the next.
    std::unique_ptr<FrmCents> m_window;
    // Holds pointers to the window's children; it is reset before the window so it never points
    // into a deleted window.
    std::optional<Controls> m_controls;
};

void TestFrmCents::initTestCase()
{
    // No test here plays through a real sound server: the one that the real
    // output plugin would reach is one that is not there.
    qputenv("PULSE_SERVER", "unix:/nonexistent/veltrane-test");
}

// Order matters: the config folder comes first so the window loads from it, the log is emptied
// before any output can write to it, and the window must be active before keys are sent, or the
// presses would reach no focused control.
void TestFrmCents::init()
{
    m_config.emplace();
    m_output = {};
    m_window = std::make_unique<FrmCents>();
    m_window->load();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Built only after load(), once the controls it looks up are in place.
    m_controls.emplace(m_window.get());
}

void TestFrmCents::cleanup()
{
    // Controls goes first, then the window; the window's player takes its output with it, and the
    // log stays behind for the next init to empty.
    m_controls.reset();
    m_window.reset();
}

void TestFrmCents::startsCompactWithFocusInEntry()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("frmCents"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Veltrane"));
    QVERIFY(!m_window->windowIcon().isNull());
    // The compact size is the window with the help folded away: entry, answer and question mark
    // only.
    QCOMPARE(m_window->size(), QSize(194, 54));
    QCOMPARE(QApplication::focusWidget(), m_controls->txtFrac);
    QVERIFY(m_controls->txtFrac->text().isEmpty());
    QVERIFY(m_controls->lblAns->text().isEmpty());

    // The help panel and its button lie outside the visible client area.
    const QRect visible = m_window->rect();
    // Picture1 starts at y 64, below the 54-pixel height of the window, so the two cannot meet.
    QVERIFY(!visible.intersects(m_controls->Picture1->geometry()));
    // The Close button is judged by what shows of it, which is nothing while the panel is folded
    // away.
    QVERIFY(m_controls->cmdClose->visibleRegion().isEmpty());
}

void TestFrmCents::controlsAtTheirPlaces_data()
{
    // Geometry is in the parent's coordinates; text is "" for controls that show none at start.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("Label1") << "Label1" << QRect(0, 4, 97, 17) << "Enter Fraction (a/b)";
    QTest::newRow("Label2") << "Label2" << QRect(120, 4, 41, 17) << "Cents";
    QTest::newRow("txtFrac") << "txtFrac" << QRect(0, 24, 89, 28) << "";
    QTest::newRow("lblAns") << "lblAns" << QRect(96, 24, 97, 25) << "";
    QTest::newRow("Image1") << "Image1" << QRect(176, 0, 18, 18) << "";
    QTest::newRow("Picture1") << "Picture1" << QRect(8, 64, 425, 217) << "";
    QTest::newRow("cmdClose") << "cmdClose" << QRect(360, 0, 57, 17) << "&Close";
}

void TestFrmCents::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto *control = m_window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Text is compared only for labels and push buttons; the entry's row checks its place alone.
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), text);
}

void TestFrmCents::focusOrder()
{
    // While the panel is out of view, Tab has nowhere else to go.
    QCOMPARE(QApplication::focusWidget(), m_controls->txtFrac);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_controls->txtFrac);

    // F1 brings the panel and its Close button into view, so Tab now cycles entry, panel, Close
    // and back to the entry.
    press(Qt::Key_F1);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_controls->Picture1);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_controls->cmdClose);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_controls->txtFrac);

    // Labels and the question mark never take focus, so Tab passes over them in every state.
    for (QWidget *unfocusable :
         {static_cast<QWidget *>(m_controls->Label1), static_cast<QWidget *>(m_controls->Label2),
          static_cast<QWidget *>(m_controls->lblAns), static_cast<QWidget *>(m_controls->Image1)})
        QCOMPARE(unfocusable->focusPolicy(), Qt::NoFocus);
}

void TestFrmCents::foldingThePanelBringsTheFocusBack_data()
{
    // Each row names what holds the focus when the panel is closed and how it is closed; Alt+C
    // from the panel shows that the mnemonic works without the button focused.
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("mouse click on Close") << "cmdClose"
                                          << "click";
    QTest::newRow("Alt+C on the button") << "cmdClose"
                                         << "Alt+C";
    QTest::newRow("Alt+C on the panel") << "Picture1"
                                        << "Alt+C";
    QTest::newRow("Space on the button") << "cmdClose"
                                         << "Space";
    QTest::newRow("Enter on the button") << "cmdClose"
                                         << "Enter";
}

void TestFrmCents::foldingThePanelBringsTheFocusBack()
{
    QFETCH(QString, focused);
    QFETCH(QString, closeBy);

    press(Qt::Key_F1);
    // Focus is set directly rather than by Tab, so each row starts from the control it names.
    m_window->findChild<QWidget *>(focused)->setFocus();
    if (closeBy == QLatin1String("click"))
        QTest::mouseClick(m_controls->cmdClose, Qt::LeftButton);
    else if (closeBy == QLatin1String("Alt+C"))
        press(Qt::Key_C, Qt::AltModifier);
    else
        press(closeBy == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
    // Waited for, as the mnemonic's click reaches the button only after a short delay.
    QTRY_COMPARE(m_window->size(), FrmCents::compactSize());

    QCOMPARE(QApplication::focusWidget(), m_controls->txtFrac);
    // Typing must land in the entry again: 1200 × log2(3/2) ≈ 701.955, shown as 701.96.
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("701.96"));
}

void TestFrmCents::keyPreviewSeesEachKeyOnce_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    // Four focus holders times three keys make twelve rows; "added later" names no child, so the
    // test makes a control of its own.
    for (const char *focused : {"txtFrac", "Picture1", "cmdClose", "added later"}) {
        // F1 and Esc are the window's own; the Close button ignores both and
        // Qt hands them on to the panel.
        QTest::addRow("F1 on %s", focused) << focused << int(Qt::Key_F1);
        QTest::addRow("Esc on %s", focused) << focused << int(Qt::Key_Escape);
        QTest::addRow("A on %s", focused) << focused << int(Qt::Key_A);
    }
}

void TestFrmCents::keyPreviewSeesEachKeyOnce()
{
    QFETCH(QString, focused);
    QFETCH(int, key);

    // The help is opened so the panel and Close can take focus, and 3/2 is typed so Esc has
    // something to clear.
    press(Qt::Key_F1);
    type(QStringLiteral("3/2"));
    QWidget *control = m_window->findChild<QWidget *>(focused);
    if (!control) { // a control nobody told the window about
        // Parented to the panel, it joins the window's widget tree with no call telling the window
        // about it.
        control = new QPushButton(QStringLiteral("Later"), m_controls->Picture1);
        control->setGeometry(10, 100, 60, 20);
        control->show();
    }
    control->setFocus();
    QCOMPARE(QApplication::focusWidget(), control);
    // The spy watches the window's one KeyPreview for each key it sees.
    QSignalSpy previewed(m_window->findChild<KeyPreview *>(), &KeyPreview::keyDown);

    press(Qt::Key(key));
    // Exactly one signal: a key handed on from Close to the panel must not be previewed a second
    // time.
    QCOMPARE(previewed.count(), 1);
    // The first signal's first argument is the key code.
    QCOMPARE(previewed.front().front().toInt(), key);
    // Esc clears the entry whichever control holds the focus.
    if (key == Qt::Key_Escape)
        QVERIFY(m_controls->txtFrac->text().isEmpty());
}

void TestFrmCents::helpPanelShowsItsFocus()
{
    press(Qt::Key_F1);
    // The panel's top 20 pixels are left out, so only the panel's own drawing below them is
    // compared.
    const QRect belowTheButton(0, 20, 420, 180);
    const auto shown = [&] { return m_controls->Picture1->grab(belowTheButton).toImage(); };
    const QImage unfocused = shown();
    // With the help open, the first Tab from the entry lands on the panel, which must then draw
    // differently.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_controls->Picture1);
    QVERIFY(shown() != unfocused);
    // Tab moves on to Close; the panel, no longer focused, must draw as it did at first.
    press(Qt::Key_Tab);
    QCOMPARE(shown(), unfocused);
}

// Digit keys on other scripts' layouts give their own digits, and their
// operator and decimal keys their own signs; they read as the same numbers
// and operators, and the entry keeps what was typed. Where the reader passed
// over something, the words open with what it read.
void TestFrmCents::digitsOfAnyScript_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("readAs"); // the words' first line, if it tells what was read
    // Each row types a ratio in one script and expects the answer the same ratio gives in ASCII
    // digits.
    QTest::newRow("Devanagari") << QStringLiteral("\u0969/\u0968") << "701.96"
                                << "";
    QTest::newRow("Arabic-Indic") << QStringLiteral("\u0663/\u0662") << "701.96"
                                  << "";
    // 4/3 in Persian digits: 1200 × log2(4/3) ≈ 498.05.
    QTest::newRow("Persian") << QStringLiteral("\u06f4/\u06f3") << "498.05"
                             << "";
    QTest::newRow("full-width digits") << QStringLiteral("\uff13/\uff12") << "701.96"
                                       << "";
    QTest::newRow("Bengali decimals") << QStringLiteral("\u09e7.\u09eb") << "701.96"
                                      << "";
    // 3/2 × 4/3 = 2, one octave, so 1200.00.
    QTest::newRow("mixed scripts") << QStringLiteral("3/\u0968*\u0664/3") << "1200.00"
                                   << "";
    QTest::newRow("a digit beyond 16 bits") << QStringLiteral("\U0001D7D1/2") << "701.96"
                                            << "";
    QTest::newRow("full-width slash") << QStringLiteral("\uff13\uff0f\uff12") << "701.96"
                                      << "";
    QTest::newRow("full-width star and point")
        << QStringLiteral("\uff11\uff0e\uff15\uff0a\uff14/3") << "1200.00"
        << "";
    QTest::newRow("division slash") << QStringLiteral("3\u22152") << "701.96"
                                    << "";
    QTest::newRow("fraction slash") << QStringLiteral("3\u20442") << "701.96"
                                    << "";
    QTest::newRow("times sign") << QStringLiteral("3/2\u00d74/3") << "1200.00"
                                << "";
    QTest::newRow("division sign") << QStringLiteral("3\u00f72") << "701.96"
                                   << "";
    QTest::newRow("ratio colon") << QStringLiteral("3:2") << "701.96"
                                 << "";
    QTest::newRow("Arabic decimal separator") << QStringLiteral("\u0661\u066b\u0665") << "701.96"
                                              << "";
    // A superscript two is not a decimal digit, so reading stops before it and only 3/2 counts.
    QTest::newRow("superscript is no decimal digit") << QStringLiteral("3/2\u00b2") << "701.96"
                                                     << "Read as 3/2";
    // A letter between the digits ends the number, so only 3 is read: 1200 × log2(3) ≈ 1901.96.
    QTest::newRow("other letters end a number") << QStringLiteral("\u0969\u0915\u0968") << "1901.96"
                                                << "Read as 3";
    QTest::newRow("a letter after the ratio") << QStringLiteral("3/2x") << "701.96"
                                              << "Read as 3/2";
    // The comma ends the number at 1, and a ratio of 1 is 0 cents.
    QTest::newRow("a decimal comma") << QStringLiteral("1,5") << "0.00"
                                     << "Read as 1";
    // The space is passed over and the chain ends at the second slash: 3/2/3 = 1/2, one octave
    // down, -1200.00.
    QTest::newRow("a space between ratios") << QStringLiteral("3/2 4/3") << "-1200.00"
                                            << "Read as 3/2/3";
    // Caret and brackets are passed over: 2/12 = 1/6, about -3102 cents.
    QTest::newRow("a power") << QStringLiteral("2^(1/12)") << "-3101.95"
                             << "Read as 2/12";
    // The division by 0 is skipped, leaving 5/4: 1200 × log2(1.25) ≈ 386.31.
    QTest::newRow("a division by zero") << QStringLiteral("5/0/4") << "386.31"
                                        << "Read as 5/4, skipping a division by 0";
    // Thirty "*1" are typed, but the words show 18 of them and then an ellipsis.
    QTest::newRow("a long chain is cut")
        << QStringLiteral("3/2 ") + QStringLiteral("*1").repeated(30) << "701.96"
        << QStringLiteral("Read as 3/2") + QStringLiteral("*1").repeated(18) +
               QStringLiteral("*\u2026");
}

void TestFrmCents::digitsOfAnyScript()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, readAs);

    // insert() puts the characters in at once, as a paste would, with no key events.
    m_controls->txtFrac->insert(typed);
    press(Qt::Key_Return);
    // The entry keeps the characters as typed; only the reading turns them into ASCII digits.
    QCOMPARE(m_controls->txtFrac->text(), typed);
    QCOMPARE(m_controls->lblAns->text(), answer);
    const QString firstLine =
        m_controls->lblAns->accessibleDescription().section(QLatin1Char('\n'), 0, 0);
    if (readAs.isEmpty())
        QVERIFY2(!firstLine.startsWith(QLatin1String("Read as")), qPrintable(firstLine));
    else
        QCOMPARE(firstLine, readAs);
}

// The caption the window draws on Wayland: the whole name in the compact
// width, no maximize, and as wide as the window when the help opens.
void TestFrmCents::ownCaptionReadsWhole()
{
    // A bare window with the same title and compact size carries the bar, so the caption is tested
    // apart from FrmCents.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Veltrane"));
    window.resize(FrmCents::compactSize());
    auto *bar = new TitleBar(&window);
    window.show();
    QCOMPARE(bar->caption()->text(), QStringLiteral("Veltrane"));
    const QLabel *caption = bar->caption();
    // The caption's text in pixels must fit inside the label's contents, not only within its outer
    // edge.
    QVERIFY(caption->fontMetrics().horizontalAdvance(caption->text()) <=
            caption->contentsRect().width());

    QStringList buttons;
    for (const QAbstractButton *button : bar->findChildren<QAbstractButton *>())
        buttons.append(button->accessibleName());
    // Sorted, so the order of the children does not matter; exactly these two names means no
    // maximize button.
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Close window"), QStringLiteral("Minimize")}));

    // The bar follows the window's width, here 430.
    window.resize(430, 300);
    QCOMPARE(bar->width(), 430);
}

void TestFrmCents::keys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("answer");

    const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
    // Return with any modifier, and keypad Enter, all answer what was typed.
    QTest::newRow("Return") << "3/2" << int(Qt::Key_Return) << none << "3/2"
                            << "701.96";
    QTest::newRow("keypad Enter") << "3/2" << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << "3/2"
                                  << "701.96";
    QTest::newRow("Shift+Return") << "4/3" << int(Qt::Key_Return)
                                  << Qt::KeyboardModifiers(Qt::ShiftModifier) << "4/3"
                                  << "498.05";
    // 2/3 is below 1, so its answer is negative.
    QTest::newRow("Ctrl+Return") << "2/3" << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << "2/3"
                                 << "-701.95";
    QTest::newRow("Alt+Return") << "9/8" << int(Qt::Key_Return)
                                << Qt::KeyboardModifiers(Qt::AltModifier) << "9/8"
                                << "203.91";
    QTest::newRow("chain") << "3/2*4/3" << int(Qt::Key_Return) << none << "3/2*4/3"
                           << "1200.00";
    QTest::newRow("Enter on empty") << "" << int(Qt::Key_Return) << none << ""
                                    << "";
    // A product of 0 has no interval: the entry stays, the answer stays empty.
    QTest::newRow("Enter on zero") << "5*0" << int(Qt::Key_Return) << none << "5*0"
                                   << "";
    QTest::newRow("Enter on negative") << "-3/2" << int(Qt::Key_Return) << none << "-3/2"
                                       << "";
    // 1e39 is above the largest 32-bit float, about 3.4e38, so there is no answer.
    QTest::newRow("Enter on overflow") << "1e39" << int(Qt::Key_Return) << none << "1e39"
                                       << "";
    // Esc clears entry and answer, with modifiers too and on an empty entry.
    QTest::newRow("Esc") << "3/2" << int(Qt::Key_Escape) << none << ""
                         << "";
    QTest::newRow("Shift+Ctrl+Esc")
        << "3/2" << int(Qt::Key_Escape) << (Qt::ShiftModifier | Qt::ControlModifier) << ""
        << "";
    QTest::newRow("Esc on empty") << "" << int(Qt::Key_Escape) << none << ""
                                  << "";
}

void TestFrmCents::keys()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, entry);
    QFETCH(QString, answer);

    type(typed);
    press(Qt::Key(key), modifiers);
    QCOMPARE(m_controls->txtFrac->text(), entry);
    QCOMPARE(m_controls->lblAns->text(), answer);
}

void TestFrmCents::enterIsNotSwallowed()
{
    // The window answers Enter, yet the line edit must still emit returnPressed, exactly once.
    QSignalSpy returnPressed(m_controls->txtFrac, &QLineEdit::returnPressed);
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("701.96"));
    QCOMPARE(returnPressed.count(), 1);
}

void TestFrmCents::everyEditClearsTheAnswer_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("entryAfter");
    QTest::addColumn<QString>("answerAfterEnter");

    // The order of the values sets the numbers the switch below tests.
    enum Edit { TypeLetter, Backspace, ProgramSetsText, Paste };
    QTest::newRow("typing") << int(TypeLetter) << "3/2x"
                            << "701.96";
    // Backspace leaves "3/", read as 3: 1901.96.
    QTest::newRow("deleting") << int(Backspace) << "3/"
                              << "1901.96";
    QTest::newRow("by the program") << int(ProgramSetsText) << "5/4"
                                    << "386.31";
    // The paste lands at the cursor, after "3/2", giving 3/29/8 = 3/232 ≈ 0.01293, about -7528
    // cents.
    QTest::newRow("pasting") << int(Paste) << "3/29/8"
                             << "-7527.62";
}

void TestFrmCents::everyEditClearsTheAnswer()
{
    QFETCH(int, edit);
    QFETCH(QString, entryAfter);
    QFETCH(QString, answerAfterEnter);

    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("701.96"));

    // Case 0 to 3 follow the Edit values: typing, Backspace, setText, paste.
    switch (edit) {
    case 0:
        type(QStringLiteral("x"));
        break;
    case 1:
        press(Qt::Key_Backspace);
        break;
    case 2:
        // Text set by code, with no key at all, must clear the answer too.
        m_controls->txtFrac->setText(QStringLiteral("5/4"));
        break;
    case 3:
        QGuiApplication::clipboard()->setText(QStringLiteral("9/8"));
        press(Qt::Key_V, Qt::ControlModifier);
        break;
    }
    QCOMPARE(m_controls->txtFrac->text(), entryAfter);
    // Whatever the edit, the old answer is gone before Enter is pressed again.
    QVERIFY(m_controls->lblAns->text().isEmpty());

    press(Qt::Key_Return);
    QCOMPARE(m_controls->lblAns->text(), answerAfterEnter);
}

// With no answer, Enter leaves the answer field as it is rather than clearing it.
void TestFrmCents::noAnswerLeavesTheCaption()
{
    type(QStringLiteral("abc"));
    // An answer is set by hand, so an Enter that cleared it would show.
    m_controls->lblAns->setText(QStringLiteral("kept"));
    press(Qt::Key_Return);
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("kept"));
}

void TestFrmCents::escapeFromTheHelpPanel_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("Close button") << "cmdClose";
    QTest::newRow("panel") << "Picture1";
}

void TestFrmCents::escapeFromTheHelpPanel()
{
    QFETCH(QString, focused);

    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    // A click on the question mark opens the help panel.
    QTest::mouseClick(m_controls->Image1, Qt::LeftButton);
    m_window->findChild<QWidget *>(focused)->setFocus();
    // Checked by name, since the focus may only be given to a visible control.
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);

    press(Qt::Key_Escape);
    QVERIFY(m_controls->txtFrac->text().isEmpty());
    QVERIFY(m_controls->lblAns->text().isEmpty());
    QCOMPARE(m_window->size(), m_window->expandedSize()); // Esc only clears
}

void TestFrmCents::helpOpensPrintsOnceAndCloses_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("click") << "click";
    QTest::newRow("Alt+C") << "Alt+C";
    QTest::newRow("Space on the focused button") << "Space";
    QTest::newRow("Enter on the focused button") << "Enter";
}

void TestFrmCents::helpOpensPrintsOnceAndCloses()
{
    QFETCH(QString, closeBy);
    // The help runs to 13 lines, some of them blank.
    const QStringList help = helpLines();
    QCOMPARE(help.size(), 13);

    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    QTest::mouseClick(m_controls->Image1, Qt::LeftButton);
    // Opened, the window is 441 by 289.
    QCOMPARE(m_window->size(), QSize(441, 289));
    // The panel and its frame lie whole inside the window, with the same
    // margin right and below as on the left.
    const QRect panel = m_controls->Picture1->geometry();
    QVERIFY(m_window->rect().contains(panel));
    // A panel at x 8 and 425 wide ends at pixel 432, and 441 - 1 - 432 = 8 matches its left
    // margin; the bottom is checked the same way.
    QCOMPARE(m_window->width() - 1 - panel.right(), panel.left());
    QCOMPARE(m_window->height() - 1 - panel.bottom(), panel.left());
    QCOMPARE(m_controls->Picture1->lines(), help);
    // Screen readers get the same lines as one text, joined by newlines.
    QCOMPARE(m_controls->Picture1->accessibleDescription(), help.join(QLatin1Char('\n')));
    QVERIFY(!m_controls->cmdClose->visibleRegion().isEmpty());

    // A second click prints the text again from the top, not under the first.
    QTest::mouseClick(m_controls->Image1, Qt::LeftButton);
    QCOMPARE(m_controls->Picture1->lines(), help);
    QCOMPARE(m_controls->Picture1->accessibleDescription(), help.join(QLatin1Char('\n')));
    QCOMPARE(m_window->size(), QSize(441, 289));

    if (closeBy == QLatin1String("click")) {
        QTest::mouseClick(m_controls->cmdClose, Qt::LeftButton);
    } else if (closeBy == QLatin1String("Alt+C")) {
        press(Qt::Key_C, Qt::AltModifier);
    } else {
        // Space and Enter press only a focused button, so Close is given the focus first.
        m_controls->cmdClose->setFocus();
        press(closeBy == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
    }
    QTRY_COMPARE(m_window->size(), QSize(194, 54)); // a mnemonic clicks after a short delay
    // The help never touches the entry or the answer.
    QCOMPARE(m_controls->txtFrac->text(), QStringLiteral("3/2"));
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("701.96"));

    // Opened again after closing, the panel shows the lines once more.
    QTest::mouseClick(m_controls->Image1, Qt::LeftButton);
    QCOMPARE(m_controls->Picture1->lines(), help);
}

void TestFrmCents::helpLinesOneToSeven_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << " Enter a fraction (like 5/4) and press Enter key.";
    QTest::newRow("2") << 2 << " You will get the cent value of the fraction.";
    QTest::newRow("3") << 3 << " Cent value is calculated as log(fraction) X 1200/log(2)";
    QTest::newRow("4") << 4 << " Common values: Note pa 701.96. Suddha Madhyam 498.05.";
    QTest::newRow("5") << 5 << " Upper Sa is 1200 dividing the octave into 12 notes of";
    QTest::newRow("6") << 6 << " 100 cents in the equally tempered scale. Press Esc";
    QTest::newRow("7") << 7 << " to clear the fraction window";
    QTest::newRow("8") << 8 << "";
    QTest::newRow("12") << 12 << "";
}

void TestFrmCents::helpLinesOneToSeven()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    QTest::mouseClick(m_controls->Image1, Qt::LeftButton);
    // lines() counts from 0, hence line - 1.
    QCOMPARE(m_controls->Picture1->lines().at(line - 1), text);
}

// The panel paints what was printed on it whenever it is asked to, so a
// window that covered it and went away leaves the text in place.
void TestFrmCents::helpPanelPaintsItsLines()
{
    QTest::mouseClick(m_controls->Image1, Qt::LeftButton);
    // The top-left pixel is taken as the paper's colour, and any other pixel counts as ink.
    const auto inkIn = [this](const QRect &area) {
        const QImage image = m_controls->Picture1->grab(area).toImage();
        const QRgb paper = image.pixel(0, 0);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != paper;
        return ink;
    };
    const QRect firstLine(4, 2, 300, 14);
    // More than 100 pixels of ink in the first line's area means the text is drawn there.
    QVERIFY(inkIn(firstLine) > 100);
    // Once cleared, the next grab repaints the panel blank, showing that painting comes from its
    // lines alone.
    m_controls->Picture1->clear();
    QCOMPARE(inkIn(firstLine), 0);
}

// Nothing the window shows may be clipped by its control, in the fonts the
// window asks for.
void TestFrmCents::textFits_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1"
                            << "Enter Fraction (a/b)";
    QTest::newRow("Label2") << "Label2"
                            << "Cents";
    // The widest answer the window is meant to show must fit the answer field.
    QTest::newRow("widest answer") << "lblAns"
                                   << "-178800.00";
    QTest::newRow("typical entry") << "txtFrac"
                                   << "3/2*4/3";
    // One row per help line, named "help:" and the line itself.
    for (const QString &line : helpLines())
        QTest::newRow(qPrintable(QStringLiteral("help:") + line)) << "Picture1" << line;
}

void TestFrmCents::textFits()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    // The help is opened in every row, so the panel lies in the window when its lines are
    // measured.
    QTest::mouseClick(m_controls->Image1, Qt::LeftButton);
    auto *widget = m_window->findChild<QWidget *>(control);
    const int width = widget->fontMetrics().horizontalAdvance(text);
    // The part of the control that the window shows, inside its frame.
    QRect shown = widget->rect();
    if (auto *frame = qobject_cast<QFrame *>(widget))
        shown = frame->contentsRect();
    // The window's area, mapped into the control's coordinates, cuts off any part of the control
    // past the window's edge.
    shown &= QRect(widget->mapFrom(m_window.get(), QPoint(0, 0)), m_window->size());
    if (control == QLatin1String("txtFrac"))
        shown.adjust(4, 0, -4, 0); // the line edit's own margins
    QVERIFY2(width <= shown.width(),
             qPrintable(QStringLiteral("%1 px of text in %2 px").arg(width).arg(shown.width())));
    // One line of the font must fit the height as well.
    QVERIFY(widget->fontMetrics().height() <= shown.height());
}

void TestFrmCents::longPasteIsCutAtTheEntryLimit()
{
    // 3 + 40000 = 40003 characters; the entry holds 32767, so 40003 - 32767 = 7236 are left out,
    // as the notice says.
    QGuiApplication::clipboard()->setText(QStringLiteral("3/2") + QString(40000, QLatin1Char('*')));
    press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_controls->txtFrac->text().size(), 32767);
    const QString notice = QStringLiteral(
        "The pasted text was cut to the entry's 32767 characters: its last 7236 were left out");
    // Waited for, as the notice can appear after the paste itself.
    QTRY_COMPARE(m_controls->txtFrac->toolTip(), notice);
    QCOMPARE(m_controls->txtFrac->accessibleDescription(), notice);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), notice);
    press(Qt::Key_Return);
    QCOMPARE(m_controls->lblAns->text(), QString()); // "3/2***..." multiplies by 0

    // A paste that fits says nothing, and an edit takes the notice away.
    press(Qt::Key_Escape);
    QVERIFY(m_controls->txtFrac->toolTip().isEmpty());
    QGuiApplication::clipboard()->setText(QStringLiteral("3/2"));
    press(Qt::Key_V, Qt::ControlModifier);
    // Pending events run first, so a notice that came late would be seen before the check.
    QCoreApplication::processEvents();
    QVERIFY(m_controls->txtFrac->toolTip().isEmpty());
}

// Near a screen edge the help panel would open off the screen: the window
// moves, as little as needed, while the panel is open.
void TestFrmCents::helpNearTheScreensEdgeStaysOnIt_data()
{
    QTest::addColumn<QString>("corner");
    QTest::newRow("bottom right") << "bottom right";
    QTest::newRow("top left") << "top left";
}

void TestFrmCents::helpNearTheScreensEdgeStaysOnIt()
{
    QFETCH(QString, corner);
    const QRect available = m_window->screen()->availableGeometry();
    // Bottom right: the window is placed so that its far corner sits 10 pixels inside the screen's
    // free area; opened to 441 by 289, it would run off the screen unless it moved.
    const QPoint place =
        corner == QLatin1String("top left")
            ? available.topLeft() + QPoint(10, 10)
            : available.bottomRight() - QPoint(m_window->width() + 10, m_window->height() + 10);
    m_window->move(place);
    // Waited for, as a window manager may place the window a little after the call.
    QTRY_COMPARE(m_window->pos(), place);

    press(Qt::Key_F1);
    QCOMPARE(m_window->size(), m_window->expandedSize());
    // The frame geometry includes the title bar and borders; the message gives it if it runs over.
    QVERIFY2(available.contains(m_window->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(m_window->frameGeometry().x())
                            .arg(m_window->frameGeometry().y())
                            .arg(m_window->frameGeometry().width())
                            .arg(m_window->frameGeometry().height())));
    if (corner == QLatin1String("top left"))
        QCOMPARE(m_window->pos(), place); // it fits: no move

    // A mouse click closes at once, with no mnemonic delay to wait for.
    QTest::mouseClick(m_controls->cmdClose, Qt::LeftButton);
    QCOMPARE(m_window->size(), FrmCents::compactSize());
    QCOMPARE(m_window->pos(), place); // back where the user had it
}

void TestFrmCents::f1OpensTheHelpLikeTheQuestionMark()
{
    type(QStringLiteral("3/2"));
    // F1 with text in the entry opens the help just as the question mark does.
    press(Qt::Key_F1);
    QCOMPARE(m_window->size(), m_window->expandedSize());
    QCOMPARE(m_controls->Picture1->lines(), helpLines());
    // F1 goes on to the entry box like any other key: focus and text stay.
    QCOMPARE(QApplication::focusWidget(), m_controls->txtFrac);
    QCOMPARE(m_controls->txtFrac->text(), QStringLiteral("3/2"));
}

void TestFrmCents::copyPutsTheAnswerOnTheClipboard()
{
    // The context menu is built from the answer field's own actions, so the list read here is the
    // menu shown.
    QCOMPARE(m_controls->lblAns->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction *> actions = m_controls->lblAns->actions();
    const QStringList anyTime({QStringLiteral("Drone"), QStringLiteral("Set Sa\u2026"),
                               QStringLiteral("Practise\u2026"), QStringLiteral("Swaras\u2026")});
    QStringList texts;
    for (const QAction *action : actions) {
        texts.append(action->text());
        // Nothing to copy or play yet; Sa can be set, the drone played and
        // practice begun at any time.
        QCOMPARE(action->isEnabled(), anyTime.contains(action->text()));
    }
    // Eight entries, in this order, in the menu.
    QCOMPARE(texts, QStringList({"Copy", "Copy details", "Play", "Play against equal temperament",
                                 "Drone", "Set Sa\u2026", "Practise\u2026", "Swaras\u2026"}));

    type(QStringLiteral("4/3"));
    press(Qt::Key_Return);
    // Once there is an answer, every entry can be used.
    for (const QAction *action : actions)
        QVERIFY(action->isEnabled());
    m_controls->answerAction(QStringLiteral("Copy"))->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("498.05"));
    // What the interval is, for the musician's notes: no keys, no sound.
    m_controls->answerAction(QStringLiteral("Copy details"))->trigger();
    // The details give the answer and its words, without the line on Ctrl+P that the description
    // carries.
    QCOMPARE(
        QGuiApplication::clipboard()->text(),
        QStringLiteral("498.05 cents\n"
                       "4/3 just perfect fourth\n"
                       "Ma \u00b7 perfect fourth, -1.95 cents from equal temperament\n"
                       "+0.00 cents from shruti 10 of 22: Ma, 4/3\n"
                       "From Sa middle C (safed 1, 261.63 Hz): F4 -1.96 cents, 348.83 Hz\n"
                       "Exact ratio 4/3 = 2\u00b2\u00b73\u207b\u00b9 (3-limit), 498.045 cents\n"
                       "8 of 19 equal steps (-7.22), 9 of 22 equal steps (+7.14),\n"
                       "10 of 24 equal steps (-1.96), 13 of 31 equal steps (-5.18),\n"
                       "17 of 41 equal steps (+0.48), 22 of 53 equal steps (-0.07)"));
    QVERIFY(m_controls->lblAns->accessibleDescription().contains(QStringLiteral("Ctrl+P")));

    // An edit takes the answer away, and with it Copy and Play; the four entries for any time stay
    // enabled.
    type(QStringLiteral("x"));
    for (const QAction *action : actions)
        QCOMPARE(action->isEnabled(), anyTime.contains(action->text()));
}

void TestFrmCents::playSoundsTheIntervalOnDisplay_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("seconds");
    // Each row plays 3/2 one way and expects a sound of this many seconds.
    QTest::newRow("Ctrl+P in the entry") << "Ctrl+P" << 2.1;
    QTest::newRow("Ctrl+P on the help panel") << "Ctrl+P on the panel" << 2.1;
    QTest::newRow("menu: Play") << "Play" << 2.1;
    QTest::newRow("menu: against equal temperament") << "Play against equal temperament" << 2.0;
    QTest::newRow("screen reader: Play") << "accessible Play" << 2.1;
}

void TestFrmCents::playSoundsTheIntervalOnDisplay()
{
    QFETCH(QString, how);
    QFETCH(double, seconds);
    // The fake output is put in before anything plays, so no sound reaches the real output.
    FakeOutput::Log &output = fakeOutput();

    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    if (how.startsWith(QLatin1String("Ctrl+P"))) {
        if (how.endsWith(QLatin1String("panel"))) {
            press(Qt::Key_F1);
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), m_controls->Picture1);
        }
        press(Qt::Key_P, Qt::ControlModifier);
    } else if (how.startsWith(QLatin1String("accessible "))) {
        QAccessibleInterface *answer = QAccessible::queryAccessibleInterface(m_controls->lblAns);
        // The accessible name is the answer's text.
        QCOMPARE(answer->text(QAccessible::Name), QStringLiteral("701.96"));
        QAccessibleActionInterface *actions = answer->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QStringLiteral("Play")));
        QCOMPARE(actions->keyBindingsForAction(QStringLiteral("Play")), QStringList{"Ctrl+P"});
        // "accessible " is 11 characters, so mid(11) leaves "Play", the action's name.
        actions->doAction(how.mid(11));
    } else {
        m_controls->answerAction(how)->trigger();
    }
    QCOMPARE(output.played.size(), std::size_t(1));
    // Samples divided by the sample rate give the length in seconds, within a hundredth of a
    // second.
    QVERIFY(qAbs(double(output.played.front()) / Player::kSampleRate - seconds) < 0.01);
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("701.96")); // playing changes nothing
    QCOMPARE(m_controls->txtFrac->text(), QStringLiteral("3/2"));
}

// A Play again sounds what the one before it did, and anything else its own
// sound: the window keeps the sound made last, to play it again at once.
void TestFrmCents::aPlayAgainSoundsTheSameAndNothingElse_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("same");
    QTest::newRow("Ctrl+P again") << "Ctrl+P" << true;
    QTest::newRow("against equal temperament") << "against" << false;
    QTest::newRow("another ratio") << "5/4" << false;
    QTest::newRow("the same ratio typed anew") << "3/2" << true;
}

void TestFrmCents::aPlayAgainSoundsTheSameAndNothingElse()
{
    QFETCH(QString, then);
    QFETCH(bool, same);
    FakeOutput::Log &output = fakeOutput();

    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    press(Qt::Key_P, Qt::ControlModifier);
    // A copy of the first sound's samples, since the log's newest sound is replaced by the next
    // play.
    const std::vector<float> first = *output.last;
    if (then == QLatin1String("against")) {
        m_controls->answerAction(QStringLiteral("Play against equal temperament"))->trigger();
    } else {
        if (then != QLatin1String("Ctrl+P")) {
            // The entry is cleared first so it holds only the new ratio; 3/2 typed anew must sound
            // sample for sample the same.
            m_controls->txtFrac->clear();
            type(then);
            press(Qt::Key_Return);
        }
        press(Qt::Key_P, Qt::ControlModifier);
    }
    QCOMPARE(output.played.size(), std::size_t(2));
    // Two plays in every row; the newest equals the first only where the row says so.
    QCOMPARE(*output.last == first, same);
}

void TestFrmCents::playNeedsAPlayableAnswer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");
    QTest::newRow("no answer") << "5*0"
                               << "";
    // A ratio of 1e6 puts the tone above 20 kHz.
    QTest::newRow("too high") << "1e6"
                              << "Not played: its tone lies above 20 kHz, beyond hearing";
    // From a Sa of 261.63 Hz, 1/1000 gives 261.63 / 1000 ≈ 0.26 Hz.
    QTest::newRow("too low") << "1/1000"
                             << "Not played: its tone, 0.26 Hz, lies below the 20 Hz that ears "
                                "hear as a pitch";
}

void TestFrmCents::playNeedsAPlayableAnswer()
{
    QFETCH(QString, typed);
    QFETCH(QString, note);
    FakeOutput::Log &output = fakeOutput();

    type(typed);
    press(Qt::Key_Return);
    press(Qt::Key_P, Qt::ControlModifier);
    // Nothing reaches the output in any row; where there is an answer, the words end with why it
    // is not played.
    QVERIFY(output.played.empty());
    if (!note.isEmpty())
        QVERIFY(m_controls->lblAns->accessibleDescription().endsWith(QLatin1Char('\n') + note));
}

// The digits the entry reads are drawn with glyphs of some installed font in
// its face, not with the empty boxes of a missing glyph (index 0).
void TestFrmCents::digitsAreDrawnWithRealGlyphs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Devanagari") << QStringLiteral("\u0969/\u0968");
    QTest::newRow("Bengali") << QStringLiteral("\u09e9/\u09e8");
    QTest::newRow("Gurmukhi") << QStringLiteral("\u0a69/\u0a68");
    QTest::newRow("Gujarati") << QStringLiteral("\u0ae9/\u0ae8");
    QTest::newRow("Tamil") << QStringLiteral("\u0be9/\u0be8");
    QTest::newRow("Telugu") << QStringLiteral("\u0c69/\u0c68");
    QTest::newRow("Kannada") << QStringLiteral("\u0ce9/\u0ce8");
    QTest::newRow("Malayalam") << QStringLiteral("\u0d69/\u0d68");
    QTest::newRow("Thai") << QStringLiteral("\u0e53/\u0e52");
    QTest::newRow("Arabic-Indic") << QStringLiteral("\u0663\u066b\u0665");
    QTest::newRow("Persian") << QStringLiteral("\u06f3/\u06f2");
}

void TestFrmCents::digitsAreDrawnWithRealGlyphs()
{
    QFETCH(QString, typed);
    // Laid out in the entry's font, as one line, so the glyph runs cover the whole text.
    QTextLayout layout(typed, m_controls->txtFrac->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            // Glyph 0 is a font's box for a missing character; the message names the font it came
            // from.
            QVERIFY2(glyph != 0,
                     qPrintable(
                         QStringLiteral("a missing glyph in %1").arg(run.rawFont().familyName())));
            ++glyphs;
        }
    }
    // Each character here is one UTF-16 unit, so a glyph per unit means none was merged or
    // dropped.
    QCOMPARE(glyphs, typed.size());
}

// Ctrl+P with an entry not yet answered answers it, as Enter would, then
// plays; where there is no answer, the words say why.
void TestFrmCents::ctrlPBeforeEnterAnswersFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("lastWords");
    QTest::newRow("a ratio") << "3/2"
                             << "701.96"
                             << "Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)";
    QTest::newRow("no answer") << "5*0"
                               << ""
                               << "No answer: a ratio of 0 is no interval";
    QTest::newRow("nothing typed") << ""
                                   << ""
                                   << "Type a ratio such as 3/2, then Enter";
}

void TestFrmCents::ctrlPBeforeEnterAnswersFirst()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, lastWords);
    FakeOutput::Log &output = fakeOutput();

    // No Enter is pressed: Ctrl+P alone must give the answer.
    type(typed);
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_controls->lblAns->text(), answer);
    // section(-1) takes the last line of the words.
    QCOMPARE(m_controls->lblAns->accessibleDescription().section(QLatin1Char('\n'), -1), lastWords);
    // The tooltip carries the same words, as rich text.
    QCOMPARE(plainText(m_controls->lblAns->toolTip()), m_controls->lblAns->accessibleDescription());
    // A sound is played only where there is an answer.
    QCOMPARE(output.played.size(), std::size_t(answer.isEmpty() ? 0 : 1));
}

// The help text is read, not typed into: a click on it leaves the keyboard
// in the entry. Tab still reaches it.
void TestFrmCents::aClickOnTheHelpTextLeavesTheKeyboard()
{
    press(Qt::Key_F1);
    // A click inside the open panel, away from the Close button.
    QTest::mouseClick(m_controls->Picture1, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(QApplication::focusWidget(), m_controls->txtFrac);
    type(QStringLiteral("9/8"));
    press(Qt::Key_Return);
    // 1200 × log2(9/8) ≈ 203.91.
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("203.91"));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_controls->Picture1);
}

// Words popped up beside the answer field go as soon as their answer goes:
// an edit, Esc, or a new answer.
void TestFrmCents::wordsShownGoWithTheirAnswer()
{
    // Why there is no answer, gone with an edit or Esc.
    for (const Qt::Key then : {Qt::Key_X, Qt::Key_Escape}) {
        // setText replaces the entry, so the second round starts from "abc" again; Enter on
        // letters gives no answer, and its reason pops up at once.
        m_controls->txtFrac->setText(QStringLiteral("abc"));
        press(Qt::Key_Return);
        QTRY_VERIFY(QToolTip::isVisible());
        press(then);
        // Waited for up to a second, as a tooltip may take a moment to hide.
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 1000);
    }
    // Why a play failed, gone with a new answer to the same text.
    FakeOutput::Log &output = fakeOutput();
    // AtOnce tells the failure inside play itself, so the words appear with the play.
    output.failure = FakeOutput::Failure::AtOnce;
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    press(Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(plainText(QToolTip::text()).endsWith(kFailedAtOnce));
    // Enter on the same text gives a new answer, which takes the failure's words away.
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 1000);
    QVERIFY(!m_controls->lblAns->accessibleDescription().contains(kFailedAtOnce));
}

// The words wrap at a readable width and open beside the answer field,
// rather than running on as one line to the screen's edge.
void TestFrmCents::wordsWrapBesideTheAnswer()
{
    // 62 × 261.63 Hz ≈ 16221 Hz: the answer shows, but Play says why it does not sound.
    type(QStringLiteral("62")); // the longest line: why 16221 Hz is not played
    press(Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(QToolTip::isVisible());
    QLabel *tip = nullptr;
    // Qt's tooltip is a top-level label found by its object name.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            tip = qobject_cast<QLabel *>(widget);
    }
    QVERIFY(tip);
    QVERIFY(tip->wordWrap());
    const int longestLine = tip->fontMetrics().horizontalAdvance(
        QStringLiteral("Not played: its tone, 16221 Hz, lies above the 16 kHz that ears and "
                       "speakers play well"));
    // Narrower than the longest line means the words wrapped.
    QVERIFY2(tip->width() < longestLine, qPrintable(QString::number(tip->width())));
    const QRect answer(m_controls->lblAns->mapToGlobal(QPoint(0, 0)), m_controls->lblAns->size());
    // The tip's left edge lies within the answer field's width, below the field.
    QVERIFY(tip->x() >= answer.left() &&
            tip->x() < answer.right()); // below it, not off to the left
    QVERIFY(tip->y() >= answer.bottom());
}

// At scale 1 the question mark is the design's picture, pixel for pixel; at
// any other scale it is drawn anew, with smooth edges, in the same shape.
void TestFrmCents::questionMarkSharpAtAnyScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
}

void TestFrmCents::questionMarkSharpAtAnyScale()
{
    QFETCH(qreal, scale);
    // The design as grey levels, to be compared pixel for pixel.
    const QImage design =
        QPixmap(questionmark_xpm).toImage().convertToFormat(QImage::Format_Grayscale8);
    // 18 by 18 logical pixels, at 18 × scale device pixels.
    QImage drawn(QSize(18, 18) * scale, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(scale);
    // Grey fill first, so every pixel holds a set value before render draws over it.
    drawn.fill(Qt::gray);
    m_controls->Image1->render(&drawn);
    if (scale == 1.0) {
        QCOMPARE(drawn.convertToFormat(QImage::Format_Grayscale8), design);
        return;
    }
    // Smooth: edge pixels between black and white, not only the two.
    QSet<int> greys;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            greys.insert(qGray(drawn.pixel(x, y)));
    // More than 8 grey levels means smoothed edges rather than a scaled-up staircase.
    QVERIFY2(greys.size() > 8, qPrintable(QString::number(greys.size())));
    // The same shape: nearly every cell of the design, dark or light, is
    // mostly so (a smooth curve leaves a few of the staircase's cells).
    int agree = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            // Each design pixel's cell in the drawing: at scale 1.5, pixel 1 spans device pixels
            // floor(1.5) = 1 to ceil(3) - 1 = 2.
            const QRect cell(QPoint(qFloor(x * scale), qFloor(y * scale)),
                             QPoint(qCeil((x + 1) * scale) - 1, qCeil((y + 1) * scale) - 1));
            int sum = 0;
            for (int cy = cell.top(); cy <= cell.bottom(); ++cy)
                for (int cx = cell.left(); cx <= cell.right(); ++cx)
                    sum += qGray(drawn.pixel(cx, cy));
            // A cell whose mean grey is below 128 counts as dark.
            const bool dark = sum / (cell.width() * cell.height()) < 128;
            agree += dark == (qGray(design.pixel(x, y)) < 128);
        }
    }
    // 90% of the 324 cells is 291 cells that must agree.
    QVERIFY2(agree >= 18 * 18 * 90 / 100, qPrintable(QString::number(agree)));
}

// The installed icons, one for each size a desktop shows: full colour with a
// smooth edge, and a cent sign, not a phi: white on the left of the bar
// through the middle row, and the c open on its right.
void TestFrmCents::iconReadsAsACentSign_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48})
        QTest::addRow("%d pixels", size) << size;
}

void TestFrmCents::iconReadsAsACentSign()
{
    QFETCH(int, size);
    // VELTRANE_SOURCE_DIR comes from the build, so the files read are the ones to be installed.
    const QImage icon(
        QStringLiteral(VELTRANE_SOURCE_DIR "/packaging/icons/veltrane-%1.png").arg(size));
    QCOMPARE(icon.size(), QSize(size, size));
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            colours.insert(icon.pixel(x, y));
    // More than 16 colours means smooth shading, not a cut palette.
    QVERIFY2(colours.size() > 16, "the icon is cut to a few colours");
    // The corner pixel is fully transparent.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // rounded corners

    const auto white = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; };
    const auto yellow = [](QRgb c) { return qRed(c) > 180 && qGreen(c) > 140 && qBlue(c) < 150; };
    const int middle = size / 2;
    int bar = -1;
    // The bar's place is the rightmost yellow pixel on the middle row.
    for (int x = 0; x < size; ++x) {
        if (yellow(icon.pixel(x, middle)))
            bar = x;
    }
    QVERIFY2(bar > 0, "no bar through the middle");
    int whiteLeft = 0;
    int whiteRight = 0;
    // White pixels on the middle row count to the left or the right of the bar.
    for (int x = 0; x < size; ++x) {
        if (white(icon.pixel(x, middle)))
            ++(x < bar ? whiteLeft : whiteRight);
    }
    QVERIFY2(whiteLeft > 0, "no c behind the bar");
    QCOMPARE(whiteRight, 0); // the c is open on the right
}

void TestFrmCents::menuEntriesFollowWhatCanBePlayed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("against");
    QTest::addColumn<QString>("soundLine");
    // The line on Ctrl+P that ends the words of a playable answer.
    const QString plays = QStringLiteral("Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)");
    QTest::newRow("both play") << "3/2" << true << true << plays;
    // 0.0765 × 261.63 ≈ 20.01 Hz, just above 20 Hz, so Play is offered; its equal-tempered
    // neighbour, at 19.45 Hz, is not.
    QTest::newRow("the neighbour is below the range, the interval is not")
        << "0.0765" << true << false
        << plays + "\nNot played against equal temperament: its equal-tempered neighbour, "
                   "19.45 Hz, lies below the 20 Hz that ears hear as a pitch";
    // 0.076 × 261.63 ≈ 19.88 Hz, below 20 Hz, so neither entry is offered.
    QTest::newRow("the interval is below the range")
        << "0.076" << false << false
        << "Not played: its tone, 19.88 Hz, lies below the 20 Hz that ears hear as a pitch";
    QTest::newRow("the interval is above the range")
        << "1e6" << false << false << "Not played: its tone lies above 20 kHz, beyond hearing";
}

void TestFrmCents::menuEntriesFollowWhatCanBePlayed()
{
    QFETCH(QString, typed);
    QFETCH(bool, play);
    QFETCH(bool, against);
    QFETCH(QString, soundLine);
    FakeOutput::Log &output = fakeOutput();

    type(typed);
    press(Qt::Key_Return);
    // Every row has an answer, so Copy is enabled in each.
    QCOMPARE(m_controls->answerAction(QStringLiteral("Copy"))->isEnabled(), true);
    QCOMPARE(m_controls->answerAction(QStringLiteral("Play"))->isEnabled(), play);
    QCOMPARE(
        m_controls->answerAction(QStringLiteral("Play against equal temperament"))->isEnabled(),
        against);
    // The line on sound can run to two lines, and the words end with it.
    QVERIFY2(m_controls->lblAns->accessibleDescription().endsWith(QLatin1Char('\n') + soundLine),
             qPrintable(m_controls->lblAns->accessibleDescription()));

    // Ctrl+P plays what can be played, and otherwise says why.
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(output.played.size(), std::size_t(play ? 1 : 0));
    // After Ctrl+P the words end with the last line on sound, whether it was played or not.
    QVERIFY(m_controls->lblAns->accessibleDescription().endsWith(
        soundLine.split(QLatin1Char('\n')).last()));
}

void TestFrmCents::anEditStopsTheSound()
{
    FakeOutput::Log &output = fakeOutput();
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    press(Qt::Key_P, Qt::ControlModifier);
    // Counted after the sound has started, so only the stops that the edits below cause are
    // measured.
    const int stopsWhilePlaying = output.stops;
    type(QStringLiteral("x"));
    // Typing a letter stops the sound once.
    QCOMPARE(output.stops, stopsWhilePlaying + 1);
    press(Qt::Key_Escape);
    // Esc stops it once more.
    QCOMPARE(output.stops, stopsWhilePlaying + 2);
}

// The real output plugin, with no sound server to reach: Play says so within
// a second, and the window goes on working.
void TestFrmCents::noSoundServerIsToldAndTheWindowGoesOn()
{
    // No fake output here: the real output tries the missing server that initTestCase named.
    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    press(Qt::Key_P, Qt::ControlModifier);
    const QString noOutput = soundFailureWords(SoundFailure::NoOutput);
    // The failure must reach the words within a second.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_controls->lblAns->accessibleDescription().endsWith(QLatin1Char('\n') + noOutput), 1000);
    QVERIFY(noOutput.startsWith(QLatin1String("No sound output found: check that a sound server")));

    // Typing after the play adds to 3/2: 3/2 × 4/3 = 2, one octave, 1200.00.
    type(QStringLiteral("*4/3"));
    press(Qt::Key_Return);
    QCOMPARE(m_controls->lblAns->text(), QStringLiteral("1200.00"));
}

void TestFrmCents::aFailedPlayIsToldOnlyToItsOwnAnswer_data()
{
    QTest::addColumn<FakeOutput::Failure>("failure");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("note");
    using Failure = FakeOutput::Failure;
    // An empty note means the failure must not be told at all.
    QTest::newRow("fails at once") << Failure::AtOnce << "" << kFailedAtOnce;
    QTest::newRow("fails later") << Failure::Later << "" << kFailedLater;
    QTest::newRow("fails after an edit") << Failure::Later << "edit"
                                         << "";
    QTest::newRow("fails after Esc") << Failure::Later << "Esc"
                                     << "";
    QTest::newRow("an older play fails") << Failure::Later << "play again"
                                         << "";
    QTest::newRow("fails after the window is gone") << Failure::Later << "close"
                                                    << "";
}

void TestFrmCents::aFailedPlayIsToldOnlyToItsOwnAnswer()
{
    QFETCH(FakeOutput::Failure, failure);
    QFETCH(QString, then);
    QFETCH(QString, note);
    FakeOutput::Log &output = fakeOutput();
    // Set before the play, so it is the play below that fails.
    output.failure = failure;

    type(QStringLiteral("3/2"));
    press(Qt::Key_Return);
    press(Qt::Key_P, Qt::ControlModifier);
    if (then == QLatin1String("edit")) {
        // The edit and its new answer come within the 50 ms before the failure.
        type(QStringLiteral("*2"));
        press(Qt::Key_Return);
    } else if (then == QLatin1String("Esc")) {
        press(Qt::Key_Escape);
    } else if (then == QLatin1String("play again")) {
        // The second play fails in no way; play 1's timer then finds two plays and stays silent.
        output.failure = FakeOutput::Failure::None;
        press(Qt::Key_P, Qt::ControlModifier);
    } else if (then == QLatin1String("close")) {
        // The window goes, its player with its output, and m_alive with that output, so Qt drops
        // the pending timer.
        m_controls.reset();
        m_window.reset();
        // 100 ms is past the 50 ms timer, long enough for a failure to have arrived.
        QTest::qWait(100); // the failure would arrive with nobody left to tell
        // Returns before the checks below, which need the controls just reset.
        return;
    }

    if (note.isEmpty()) {
        // Waits past the 50 ms timer, so a failure wrongly told would be there by now.
        QTest::qWait(100);
        QVERIFY(!m_controls->lblAns->accessibleDescription().contains(kFailedLater));
        QVERIFY(!plainText(m_controls->lblAns->toolTip()).contains(kFailedLater));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(
            m_controls->lblAns->accessibleDescription().endsWith(QLatin1Char('\n') + note), 1000);
        QVERIFY(plainText(m_controls->lblAns->toolTip()).endsWith(note));
        // The failure's words come with the answer, which itself stays.
        QCOMPARE(m_controls->lblAns->text(), QStringLiteral("701.96"));
    }
}

void TestFrmCents::readableUnderADarkPalette_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("answer field keeps dark on white")
        << "lblAns" << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("caption follows the theme")
        << "Label1" << QColor(0x20, 0x20, 0x20) << QColor(0xe0, 0xe0, 0xe0);
    QTest::newRow("help panel follows the theme")
        << "Picture1" << QColor(0x20, 0x20, 0x20) << QColor(0xe0, 0xe0, 0xe0);
}

void TestFrmCents::readableUnderADarkPalette()
{
    QFETCH(QString, control);
    QFETCH(QColor, background);
    QFETCH(QColor, text);

    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    QApplication::setPalette(dark);
    // The palette change is delivered, so the controls take it before their colours are read.
    QCoreApplication::sendPostedEvents();

    auto *widget = m_window->findChild<QWidget *>(control);
    const QColor shownBackground = widget->palette().color(widget->backgroundRole());
    const QColor shownText = widget->palette().color(widget->foregroundRole());
    // The palette is put back before the compares, so a failing compare does not leave the dark
    // palette for the tests after it.
    QApplication::setPalette(original);

    QCOMPARE(shownBackground, background);
    QCOMPARE(shownText, text);
}

void TestFrmCents::answerCarriesWordsOnTheInterval_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("words");
    QTest::newRow("just fifth")
        << "3/2"
        << "701.96"
        << "3/2 just perfect fifth\n"
           "Pa \u00b7 perfect fifth, +1.96 cents from equal temperament\n"
           "+0.00 cents from shruti 14 of 22: Pa, 3/2\n"
           "From Sa middle C (safed 1, 261.63 Hz): G4 +1.96 cents, 392.44 Hz\n"
           "Exact ratio 3/2 = 2\u207b\u00b9\u00b73 (3-limit), 701.955 cents\n"
           "11 of 19 equal steps (+7.22), 13 of 22 equal steps (-7.14),\n"
           "14 of 24 equal steps (+1.96), 18 of 31 equal steps (+5.18),\n"
           "24 of 41 equal steps (-0.48), 31 of 53 equal steps (+0.07)\n"
           "Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)";
    // 1.259921 is close to 2^(1/3), a third of an octave: 400.00.
    QTest::newRow("equal-tempered third, near its just ones")
        << "1.259921"
        << "400.00"
        << "Ga \u00b7 major third, +0.00 cents from equal temperament\n"
           "From Sa middle C (safed 1, 261.63 Hz): E4 +0.00 cents, 329.63 Hz\n"
           "Near 5/4 (+13.69), 14/11 (-17.51), 81/64 (-7.82)\n"
           "6 of 19 equal steps (+21.05), 7 of 22 equal steps (+18.18),\n"
           "8 of 24 equal steps (+0.00), 10 of 31 equal steps (+12.90),\n"
           "14 of 41 equal steps (-9.76), 18 of 53 equal steps (-7.55)\n"
           "Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)";
    // 1e-20 × 1e20 comes to 1: unison, described with no line on an exact ratio.
    QTest::newRow("no exact ratio")
        << "1e-20*1e20"
        << "0.00"
        << "1/1 unison\n"
           "Sa \u00b7 unison, +0.00 cents from equal temperament\n"
           "+0.00 cents from shruti 1 of 22: Sa, 1/1\n"
           "From Sa middle C (safed 1, 261.63 Hz): C4 +0.00 cents, 261.63 Hz\n"
           "Near 1/1 (+0.00)\n"
           "0 of 19 equal steps (+0.00), 0 of 22 equal steps (+0.00),\n"
           "0 of 24 equal steps (+0.00), 0 of 31 equal steps (+0.00),\n"
           "0 of 41 equal steps (+0.00), 0 of 53 equal steps (+0.00)\n"
           "Ctrl+P plays it from Sa, middle C (safed 1, 261.63 Hz)";
    QTest::newRow("nothing typed") << ""
                                   << ""
                                   << "Type a ratio such as 3/2, then Enter";
    // Where nothing at all was read, only the reason: no "Read as 0".
    QTest::newRow("letters") << "abc"
                             << ""
                             << "No answer: the entry does not begin with a number";
    QTest::newRow("in brackets") << "(3/2)"
                                 << ""
                                 << "No answer: the entry does not begin with a number";
    QTest::newRow("a swara before the ratio")
        << "Pa 3/2"
        << ""
        << "No answer: the entry does not begin with a number";
    // A paste of 500 ratios after a word still does not begin with a number.
    QTest::newRow("a long paste that begins with letters")
        << QStringLiteral("Intervals: ") + QStringLiteral("3/2 ").repeated(500) << ""
        << "No answer: the entry does not begin with a number";
    QTest::newRow("negative") << "-3/2"
                              << ""
                              << "No answer: a ratio below 0 is no interval";
    QTest::newRow("zero") << "0"
                          << ""
                          << "No answer: a ratio of 0 is no interval";
    QTest::newRow("beyond a float") << "1e39"
                                    << ""
                                    << "No answer: the ratio is beyond the range of 32-bit numbers";
}

void TestFrmCents::answerCarriesWordsOnTheInterval()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, words);

    type(typed);
    press(Qt::Key_Return);
    QCOMPARE(m_controls->lblAns->text(), answer);
    QCOMPARE(m_controls->lblAns->accessibleDescription(), words);
    // Compared as plain text, since the tooltip carries the words as wrapping rich text.
    QCOMPARE(plainText(m_controls->lblAns->toolTip()), words); // the same, as wrapping rich text
    if (answer.isEmpty()) { // why there is none is shown at once, not only on hover
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(plainText(QToolTip::text()), words);
    }

    // A letter typed after the answer takes its words from description and tooltip alike.
    type(QStringLiteral("x"));
    QVERIFY(m_controls->lblAns->accessibleDescription().isEmpty());
    QVERIFY(m_controls->lblAns->toolTip().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 1000); // words on a gone answer go too
}

// QTEST_MAIN makes the application and runs every test slot; the moc include is needed for
// Q_OBJECT in this file.
QTEST_MAIN(TestFrmCents)
#include "frmcents_test.moc"
