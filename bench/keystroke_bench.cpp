// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What a keystroke costs in the real window: from the Enter key event in the
// entry box to the answer and all the words on it, and from a keystroke that
// edits the entry to the cleared answer; on a short entry, on full ones (the
// entry box's 32767 characters) and on the slowest exact ratio found.
#include "tests/window/configfolder.h"
#include "tests/window/controls.h"
#include "window/frmcents.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <optional>

namespace {

QString fullChain()
{
    QString text = QStringLiteral("3/2");
    while (text.size() < 32767)
        text += QStringLiteral("*4/3/2");
    return text.left(32767);
}

} // namespace

class KeystrokeBench : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_window = new FrmCents;
        m_window->load();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_controls.emplace(m_window);
    }
    void cleanup()
    {
        m_controls.reset();
        delete m_window;
    }

    void enterToAnswer_data() { entries(); }
    void enterToAnswer()
    {
        QFETCH(QString, entry);
        m_controls->txtFrac->setText(entry);
        QBENCHMARK
        {
            m_controls->lblAns->clear(); // so that each Enter really sets the text
            QTest::keyClick(m_controls->txtFrac, Qt::Key_Return);
        }
        QVERIFY(!m_controls->lblAns->text().isEmpty());
    }

    void keystrokeToClearedAnswer_data() { entries(); }
    void keystrokeToClearedAnswer()
    {
        QFETCH(QString, entry);
        m_controls->txtFrac->setText(entry.left(entry.size() - 1));
        m_controls->txtFrac->end(false);
        QBENCHMARK
        {
            m_controls->lblAns->setText(QStringLiteral("701.96"));
            QTest::keyClick(m_controls->txtFrac, Qt::Key_2); // an edit: clears the answer
            m_controls->lblAns->setText(QStringLiteral("701.96"));
            QTest::keyClick(m_controls->txtFrac, Qt::Key_Backspace); // and another
        }
        QVERIFY(m_controls->lblAns->text().isEmpty());
    }

    // The same keys on a bare line edit in the same font: what the toolkit
    // itself costs, with no handler of ours.
    void bareLineEditEnter_data() { entries(); }
    void bareLineEditEnter()
    {
        QFETCH(QString, entry);
        QLineEdit edit;
        edit.setFont(m_controls->txtFrac->font());
        edit.setText(entry);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QBENCHMARK { QTest::keyClick(&edit, Qt::Key_Return); }
    }

    void bareLineEditKeystroke_data() { entries(); }
    void bareLineEditKeystroke()
    {
        QFETCH(QString, entry);
        QLineEdit edit;
        edit.setFont(m_controls->txtFrac->font());
        edit.setText(entry.left(entry.size() - 1));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.end(false);
        QBENCHMARK
        {
            QTest::keyClick(&edit, Qt::Key_2);
            QTest::keyClick(&edit, Qt::Key_Backspace);
        }
    }

private:
    static void entries()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("3/2") << QStringLiteral("3/2");
        // Its exact terms outgrow 64 bits after a few dozen steps.
        QTest::newRow("32767 characters") << fullChain();
        // The slowest exact ratio found: each side the product of two 32-bit
        // primes, the hardest 64-bit numbers to factor.
        QTest::newRow("two 64-bit semiprimes")
            << QStringLiteral("18446743979220271189/18446743369334921507");
        // Every number skipped: the longest reading report.
        QTest::newRow("32767 characters, all skipped")
            << QStringLiteral("3/2") + QStringLiteral(" 4").repeated(16382);
    }

    FrmCents *m_window = nullptr;
    std::optional<Controls> m_controls;
    ConfigFolder m_config; // Sa is middle C: none of the user's settings are read
};

QTEST_MAIN(KeystrokeBench)
#include "keystroke_bench.moc"
