// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// Answers a musician can trust at a glance: a misread answer is marked and
// says how it was read at once, the words give the step from the last
// answer, and the answer is reached and copied from the keyboard alone.
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "tests/window/keyboard.h"
#include "window/answermark.h"
#include "window/frmcents.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <memory>
#include <optional>

namespace {

// Tooltip text is rich text, so it is reduced to its plain words before it is compared line by
// line or with the label's accessible description.
QString plainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// Pixels of the answer field in the mark's colour, as the field is drawn.
int markedPixels(QLabel *field)
{
    // The test relies on the grabbed image showing the mark that the label's AnswerMark graphics
    // effect draws, since a misread answer must yield more than 40 such pixels and a cleared mark
    // none.
    const QImage image = field->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const QColor mark = AnswerMark::kColour;
            // A pixel counts when each of its red, green and blue lies within 39 of the mark's
            // colour, so shades near the mark still count and the field's white and black digits
            // do not.
            if (qAbs(pixel.red() - mark.red()) < 40 && qAbs(pixel.green() - mark.green()) < 40 &&
                qAbs(pixel.blue() - mark.blue()) < 40)
                ++count;
        }
    }
    return count;
}

// Pixels dark enough to be the answer's black digits.
int darkPixels(QLabel *field)
{
    const QImage image = field->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 60;
    }
    return count;
}

// Empty while no tooltip is up, so QTRY_COMPARE and QTRY_VERIFY keep polling until one appears.
QString tooltipShown() { return QToolTip::isVisible() ? plainText(QToolTip::text()) : QString(); }

// Null when no popup is open or the popup is not a QMenu, which lets QTRY_VERIFY(openMenu()) wait
// for the menu to open.
QMenu *openMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

} // namespace

// init builds a fresh config folder, window and controls for each test function and each data row,
// and cleanup tears them down, so no answer, mark, tooltip or menu carries from one row to the
// next.
class TestAnswers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aMisreadAnswerIsMarkedAndSaysSo_data();
    void aMisreadAnswerIsMarkedAndSaysSo();
    void theMarkReadsUnderADarkTheme();
    void theMarkGoes_data();
    void theMarkGoes();
    void copyKeys_data();
    void copyKeys();
    void menuKeys_data();
    void menuKeys();
    void ctrlIShowsTheWords_data();
    void ctrlIShowsTheWords();
    void theStepFromTheLastAnswer_data();
    void theStepFromTheLastAnswer();
    void noNumberNoOneCanRead_data();
    void noNumberNoOneCanRead();

private:
    // selectAll then insert replaces whole entry text, whatever the last row or step left there,
    // and Return asks for the answer.
    void enter(const QString &text)
    {
        // As typed, or pasted where the test's keyboard has no such key.
        m_controls->txtFrac->selectAll();
        m_controls->txtFrac->insert(text);
        press(Qt::Key_Return);
    }
    // qobject_cast yields null if the label's effect is anything but an AnswerMark; init checks it
    // is not, so the tests dereference it freely.
    AnswerMark *mark() const
    {
        return qobject_cast<AnswerMark *>(m_controls->lblAns->graphicsEffect());
    }

    // Held in optionals so init can emplace them afresh; emplace destroys the previous test's
    // object before making the new one.
    std::optional<ConfigFolder> m_config; // Sa is middle C in each test
    std::unique_ptr<FrmCents> m_window;
    std::optional<Controls> m_controls;
};

void TestAnswers::init()
{
    // The folder is set up before the window is made and loaded.
    m_config.emplace();
    m_window = std::make_unique<FrmCents>();
    m_window->load();
    // Key presses sent by press() and type() reach the window only once it is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_controls.emplace(m_window.get());
    QVERIFY(mark());
}

void TestAnswers::cleanup()
{
    // A menu left open by a failing menuKeys row would take the next test's keys, so any popup is
    // closed.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // ctrlIShowsTheWords checks that no tooltip is showing before Ctrl+I, so one left from an
    // earlier test must go.
    QToolTip::hideText();
    // The controls were made from the window, so they go before it.
    m_controls.reset();
    m_window.reset();
}

void TestAnswers::aMisreadAnswerIsMarkedAndSaysSo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("readAs"); // empty: read as typed

    // Read as 3/2/3, that is 1/2, an octave down: 1200·log2(0.5) = -1200.00.
    QTest::newRow("two ratios pasted") << "3/2 4/3"
                                       << "-1200.00"
                                       << "Read as 3/2/3";
    // Read as 2/12 = 1/6: 1200·log2(1/6) = -3101.95.
    QTest::newRow("a power") << "2^(1/12)"
                             << "-3101.95"
                             << "Read as 2/12";
    QTest::newRow("a decimal comma") << "1,5"
                                     << "0.00"
                                     << "Read as 1";
    // Read as 100: 1200·log2(100) = 7972.63.
    QTest::newRow("cents typed as a ratio") << "100c"
                                            << "7972.63"
                                            << "Read as 100";
    // The zero divisor is skipped, leaving 5/4, 386.31 cents, and the reason says so.
    QTest::newRow("a division by zero") << "5/0/4"
                                        << "386.31"
                                        << "Read as 5/4, skipping a division by 0";
    QTest::newRow("as typed") << "3/2"
                              << "701.96"
                              << "";
    // U+0969 and U+0968 are the Devanagari digits three and two, so this is 3/2 as typed and must
    // not be marked.
    QTest::newRow("as typed in Devanagari") << "\u0969/\u0968"
                                            << "701.96"
                                            << "";
}

// The mark is seen on the field, and the words pop up at once, opening with
// how the text was read; a screen reader's description opens the same way.
void TestAnswers::aMisreadAnswerIsMarkedAndSaysSo()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, readAs);
    // An empty readAs column marks a row read just as typed.
    const bool misread = !readAs.isEmpty();

    enter(typed);
    QCOMPARE(m_controls->lblAns->text(), answer); // the answer itself is as it was
    QCOMPARE(mark()->isMarked(), misread);
    // Above 40 rather than above 0, so that a few stray pixels near the mark's colour do not count
    // as a mark.
    QCOMPARE(markedPixels(m_controls->lblAns) > 40, misread);
    const QString description = m_controls->lblAns->accessibleDescription();
    if (misread) {
        QCOMPARE(description.section(QLatin1Char('\n'), 0, 0), readAs);
        // The tooltip pops up through the event loop, so it is polled for rather than checked at
        // once.
        QTRY_COMPARE(tooltipShown().section(QLatin1Char('\n'), 0, 0), readAs);
        QCOMPARE(tooltipShown(), description);
    } else {
        QVERIFY(!description.startsWith(QLatin1String("Read as")));
        // Gives a tooltip time to appear before asserting none did; checking at once would pass
        // even if one came later.
        QTest::qWait(100);
        QVERIFY(!QToolTip::isVisible());
    }
}

// The field keeps its black on white, and the mark its colour, whatever the
// desktop's theme.
void TestAnswers::theMarkReadsUnderADarkTheme()
{
    // The palette is restored before the checks below, because a failing QVERIFY2 returns at once
    // and would leave the dark palette on every later test.
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    QApplication::setPalette(dark);
    // Delivers the palette change to the widgets before the field is grabbed.
    QCoreApplication::sendPostedEvents();

    enter(QStringLiteral("3/2 4/3"));
    const int marked = markedPixels(m_controls->lblAns);
    const int digits = darkPixels(m_controls->lblAns);
    QApplication::setPalette(original);

    QVERIFY2(marked > 40, qPrintable(QString::number(marked)));
    QVERIFY2(digits > 40, qPrintable(QString::number(digits)));
}

void TestAnswers::theMarkGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("an edit") << "edit";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Esc on the help panel's button") << "Esc on Close";
    QTest::newRow("a new answer") << "new answer";
}

void TestAnswers::theMarkGoes()
{
    QFETCH(QString, how);
    enter(QStringLiteral("3/2 4/3"));
    QVERIFY(mark()->isMarked());
    QTRY_VERIFY(QToolTip::isVisible());

    // Each row clears a marked answer in one way; the checks after the branch are the same for all
    // four.
    if (how == QLatin1String("edit")) {
        type(QStringLiteral("x"));
    } else if (how == QLatin1String("Esc")) {
        press(Qt::Key_Escape);
    } else if (how == QLatin1String("Esc on Close")) {
        // F1 opens the help panel; Esc with focus on its Close button must still clear the mark.
        press(Qt::Key_F1);
        m_controls->cmdClose->setFocus();
        press(Qt::Key_Escape);
    } else {
        // A correctly read entry replaces the misread one, and its own answer shows.
        enter(QStringLiteral("3/2"));
        QCOMPARE(m_controls->lblAns->text(), QStringLiteral("701.96"));
    }
    QVERIFY(!mark()->isMarked());
    // Not just unmarked in state: not one pixel of the mark's colour may remain drawn.
    QCOMPARE(markedPixels(m_controls->lblAns), 0);
    // The tooltip may take a moment to hide, so it is polled for up to one second.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 1000);
    QVERIFY(!m_controls->lblAns->accessibleDescription().startsWith(QLatin1String("Read as")));
}

void TestAnswers::copyKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("focus"); // entry, selection (in the entry), or Close
    QTest::addColumn<bool>("details");  // Ctrl+Shift+C, else Ctrl+C
    QTest::addColumn<QString>("copied");

    // For 4/3, 1200·log2(4/3) = 498.045 cents; 10 of 24 equal steps is 500, so it is -1.96 from
    // it, and 22 of 53 is 498.11, so -0.07.
    const QString details =
        QStringLiteral("498.05 cents\n"
                       "4/3 just perfect fourth\n"
                       "Ma \u00b7 perfect fourth, -1.95 cents from equal temperament\n"
                       "+0.00 cents from shruti 10 of 22: Ma, 4/3\n"
                       "From Sa middle C (safed 1, 261.63 Hz): F4 -1.96 cents, 348.83 Hz\n"
                       "Exact ratio 4/3 = 2\u00b2\u00b73\u207b\u00b9 (3-limit), 498.045 cents\n"
                       "8 of 19 equal steps (-7.22), 9 of 22 equal steps (+7.14),\n"
                       "10 of 24 equal steps (-1.96), 13 of 31 equal steps (-5.18),\n"
                       "17 of 41 equal steps (+0.48), 22 of 53 equal steps (-0.07)");
    QTest::newRow("Ctrl+C in the entry") << "4/3"
                                         << "entry" << false << "498.05";
    QTest::newRow("Ctrl+C on a selection copies it") << "4/3"
                                                     << "selection" << false << "4/3";
    QTest::newRow("Ctrl+C on the help panel's button") << "4/3"
                                                       << "Close" << false << "498.05";
    QTest::newRow("Ctrl+Shift+C in the entry") << "4/3"
                                               << "entry" << true << details;
    QTest::newRow("Ctrl+Shift+C on a selection") << "4/3"
                                                 << "selection" << true << details;
    QTest::newRow("Ctrl+Shift+C on the help panel's button") << "4/3"
                                                             << "Close" << true << details;
    // With no answer nothing is copied, so the clipboard keeps the "before" put there first.
    QTest::newRow("Ctrl+C with no answer") << "abc"
                                           << "entry" << false << "before";
    QTest::newRow("Ctrl+Shift+C with no answer") << "abc"
                                                 << "Close" << true << "before";
    QTest::newRow("the details of a misread answer")
        << "3/2 4/3"
        << "entry" << true
        << "-1200.00 cents\n"
           "Read as 3/2/3\n"
           "1/2 octave downward\n"
           "Mandra Sa \u00b7 octave below, +0.00 cents from equal temperament\n"
           "+0.00 cents from shruti 1 of 22: Sa, 1/1\n"
           "From Sa middle C (safed 1, 261.63 Hz): C3 +0.00 cents, 130.81 Hz\n"
           "Exact ratio 1/2 = 2\u207b\u00b9 (2-limit), -1200.000 cents\n"
           "-19 of 19 equal steps (+0.00), -22 of 22 equal steps (+0.00),\n"
           "-24 of 24 equal steps (+0.00), -31 of 31 equal steps (+0.00),\n"
           "-41 of 41 equal steps (+0.00), -53 of 53 equal steps (+0.00)";
}

// Copy details gives what the interval is: no keys to press, no sound.
void TestAnswers::copyKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, focus);
    QFETCH(bool, details);
    QFETCH(QString, copied);

    // A known text beforehand shows whether a key copied nothing at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    enter(typed);
    if (focus == QLatin1String("selection")) {
        m_controls->txtFrac->selectAll();
    } else if (focus == QLatin1String("Close")) {
        press(Qt::Key_F1);
        m_controls->cmdClose->setFocus();
        QCOMPARE(QApplication::focusWidget(), m_controls->cmdClose);
    }
    // Ctrl+Shift+C copies the details, Ctrl+C the answer or the selection.
    press(Qt::Key_C, details ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // The copied words must hold no key names.
    QVERIFY(!QGuiApplication::clipboard()->text().contains(QLatin1String("Ctrl+")));
}

void TestAnswers::menuKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onClose"); // the focus on the help panel's button
    QTest::addColumn<bool>("answerMenu");

    // Modifiers and keys travel as int because that is the column type; they are cast back to Qt
    // types when pressed.
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Menu with an answer") << "3/2" << int(Qt::Key_Menu) << none << false << true;
    QTest::newRow("Shift+F10 with an answer")
        << "3/2" << int(Qt::Key_F10) << shift << false << true;
    QTest::newRow("Menu on the help panel's button")
        << "3/2" << int(Qt::Key_Menu) << none << true << true;
    QTest::newRow("Menu with no answer") << "abc" << int(Qt::Key_Menu) << none << false << false;
    QTest::newRow("Shift+F10 with no answer")
        << "abc" << int(Qt::Key_F10) << shift << false << false;
}

void TestAnswers::menuKeys()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, onClose);
    QFETCH(bool, answerMenu);

    enter(typed);
    if (onClose) {
        press(Qt::Key_F1);
        m_controls->cmdClose->setFocus();
    }
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The menu opens through the event loop, so it is polled for.
    QTRY_VERIFY(openMenu());
    QMenu *menu = openMenu();
    if (answerMenu) {
        // The answer's menu offers the label's own actions, in the same order.
        QCOMPARE(menu->actions(), m_controls->lblAns->actions());
        // At the answer: just below it, moved left only as far as the
        // screen's edge needs.
        const QPoint below =
            m_controls->lblAns->mapToGlobal(QPoint(0, m_controls->lblAns->height()));
        QCOMPARE(menu->y(), below.y());
        QVERIFY(menu->x() <= below.x() && menu->geometry().right() >= below.x());
        // One menu, not two: the key is not also the entry's.
        QCOMPARE(QApplication::activePopupWidget(), menu);
        // Triggering the first action must copy the answer 701.96 for 3/2.
        menu->actions().constFirst()->trigger(); // Copy
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("701.96"));
    } else {
        // With no answer the key falls to the entry's own context menu, known by its Paste action;
        // & is stripped as it marks a mnemonic in the action text.
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries.append(action->text().remove(QLatin1Char('&')));
        QVERIFY2(entries.join(QLatin1Char(' ')).contains(QLatin1String("Paste")),
                 qPrintable(entries.join(QLatin1Char(' '))));
    }
    // Closed here so the next row starts with no popup.
    menu->close();
}

void TestAnswers::ctrlIShowsTheWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enterFirst");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("an answer") << "3/2" << true << "3/2 just perfect fifth";
    QTest::newRow("an entry not yet answered is answered")
        << "5/4" << false << "5/4 just major third";
    QTest::newRow("no answer") << "abc" << false
                               << "No answer: the entry does not begin with a number";
    QTest::newRow("nothing typed") << "" << false << "Type a ratio such as 3/2, then Enter";
}

void TestAnswers::ctrlIShowsTheWords()
{
    QFETCH(QString, typed);
    QFETCH(bool, enterFirst);
    QFETCH(QString, firstLine);

    type(typed);
    if (enterFirst)
        press(Qt::Key_Return);
    // No tooltip before the key, so the one checked after is the key's doing.
    QVERIFY(!QToolTip::isVisible());
    press(Qt::Key_I, Qt::ControlModifier);
    QTRY_COMPARE(tooltipShown().section(QLatin1Char('\n'), 0, 0), firstLine);
    QCOMPARE(tooltipShown(), m_controls->lblAns->accessibleDescription());
    QCOMPARE(m_controls->txtFrac->text(), typed); // the key types nothing
}

void TestAnswers::theStepFromTheLastAnswer_data()
{
    QTest::addColumn<QStringList>("entries"); // each entered in turn; "Esc" presses Esc
    QTest::addColumn<QString>("line");        // empty: no step is told

    // 3/2 ÷ 4/3 = 9/8, 1200·log2(9/8) = +203.91 cents.
    QTest::newRow("Ma to Pa") << QStringList{"4/3", "3/2"}
                              << "From the last answer, 4/3 (Ma): +203.91 cents, 9/8 "
                                 "(major whole tone)";
    // 6/5 ÷ 5/4 = 24/25, -70.67 cents.
    QTest::newRow("Ga to Komal Ga")
        << QStringList{"5/4", "6/5"}
        << "From the last answer, 5/4 (Ga): -70.67 cents, 24/25 (just chromatic semitone "
           "downward)";
    QTest::newRow("across an entry without an answer")
        << QStringList{"4/3", "abc", "3/2"}
        << "From the last answer, 4/3 (Ma): +203.91 cents, 9/8 (major whole tone)";
    // The step is taken from 1/2, as 3/2 4/3 was read, up to 1: 2/1, +1200.00.
    QTest::newRow("from a misread answer, as it was read")
        << QStringList{"3/2 4/3", "1"}
        << "From the last answer, 3/2/3 (Mandra Sa): +1200.00 cents, 2/1 (octave)";
    // The extra factor leaves no exact ratio, so the step gives only its name.
    QTest::newRow("without an exact ratio")
        << QStringList{"4/3", "1.00000000000000000001*3/2"}
        << "From the last answer, 4/3 (Ma): +203.91 cents, major whole tone";
    QTest::newRow("the same answer twice") << QStringList{"3/2", "3/2"} << "";
    QTest::newRow("Esc forgets") << QStringList{"4/3", "Esc", "3/2"} << "";
    QTest::newRow("the first answer") << QStringList{"3/2"} << "";
}

void TestAnswers::theStepFromTheLastAnswer()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, line);

    for (const QString &entry : entries) {
        // The word Esc presses Esc instead of being entered, which must forget the last answer.
        if (entry == QLatin1String("Esc"))
            press(Qt::Key_Escape);
        else
            enter(entry);
    }
    const QString description = m_controls->lblAns->accessibleDescription();
    QStringList steps;
    // Only lines telling a step are kept, so a row expects either exactly one such line or none.
    for (const QString &shown : description.split(QLatin1Char('\n')))
        if (shown.startsWith(QLatin1String("From the last answer")))
            steps.append(shown);
    QCOMPARE(steps, line.isEmpty() ? QStringList() : QStringList{line});
    // Copy details copies it too.
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The Copy details text holds a step line exactly when the words do.
    QCOMPARE(QGuiApplication::clipboard()->text().contains(QLatin1String("From the last answer")),
             !line.isEmpty());
}

void TestAnswers::noNumberNoOneCanRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("1e38, whose tone would be 41 digits of hertz") << "1e38";
    QTest::newRow("1e300, beyond a float") << "1e300";
    // 2^60 is 1152921504606846976, nineteen digits, so the test must show the ratio shortened.
    QTest::newRow("2^-60 as its integers") << "1/1152921504606846976";
    QTest::newRow("a ratio of 20 digits") << "10000000000000000000";
}

// The words on an answer, Play's with them and Copy details' too, hold no
// run of 20 digits: beyond hearing is said in words, a ratio too long to
// read by its primes.
void TestAnswers::noNumberNoOneCanRead()
{
    QFETCH(QString, typed);
    // An answer first, so a step from it is among the words checked as well.
    enter(QStringLiteral("3"));
    enter(typed);
    // Matches any run of 20 digits in a row, anywhere in the text.
    const QRegularExpression twentyDigits(QStringLiteral("[0-9]{20}"));
    const QString words = m_controls->lblAns->accessibleDescription();
    // Non-empty, so the no-digits check cannot pass on empty words.
    QVERIFY(!words.isEmpty());
    QVERIFY2(!words.contains(twentyDigits), qPrintable(words));
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(!QGuiApplication::clipboard()->text().contains(twentyDigits),
             qPrintable(QGuiApplication::clipboard()->text()));
}

// QTEST_MAIN makes the QApplication and runs every private slot, each data row between init and
// cleanup; the moc include below is needed because TestAnswers declares Q_OBJECT in this file.
QTEST_MAIN(TestAnswers)
#include "answers_test.moc"
