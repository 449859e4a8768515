// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// Sa as the user's settings keep it, and the dialog that chooses it. Every
// test has a configuration folder of its own (XDG_CONFIG_HOME), never the
// user's.
#include "sa/sadialog.h"
#include "sa/sasettings.h"
#include "tests/window/configfolder.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestSa : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void storedValues_data();
    void storedValues();
    void keepingLeavesUnknownKeys();
    void aFolderThatCannotBeWrittenIsSaid();
    void choosesANoteByKeys();
    void typesAFrequency_data();
    void typesAFrequency();
    void controlsAreNamedForAScreenReader();
    void soundsSaToCheckIt();

private:
    QString settingsFile() const { return m_config->settingsFile(); }
    void store(const QByteArray &content) const
    {
        QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray stored() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::optional<ConfigFolder> m_config;
};

void TestSa::init() { m_config.emplace(); }

void TestSa::storedValues_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("reference");
    QTest::addColumn<QString>("notice"); // what it must hold; empty: there is none

    const QString saIgnored = QStringLiteral("The stored Sa, ");
    QTest::newRow("no file") << false << QByteArray() << 261.63 << 440.0 << QString();
    QTest::newRow("empty file") << true << QByteArray() << 261.63 << 440.0 << QString();
    QTest::newRow("D4") << true << QByteArray("[Sa]\nfrequency=293.66\nreferenceA4=440\n") << 293.66
                        << 440.0 << QString();
    QTest::newRow("at A4 = 415") << true << QByteArray("[Sa]\nfrequency=277.18\nreferenceA4=415\n")
                                 << 277.18 << 415.0 << QString();
    QTest::newRow("lowest") << true << QByteArray("[Sa]\nfrequency=20\n") << 20.0 << 440.0
                            << QString();
    QTest::newRow("highest") << true << QByteArray("[Sa]\nfrequency=2000\n") << 2000.0 << 440.0
                             << QString();
    QTest::newRow("below the range") << true << QByteArray("[Sa]\nfrequency=19.99\n") << 261.63
                                     << 440.0 << saIgnored + "\"19.99\"";
    QTest::newRow("above the range") << true << QByteArray("[Sa]\nfrequency=2000.01\n") << 261.63
                                     << 440.0 << saIgnored + "\"2000.01\"";
    QTest::newRow("negative") << true << QByteArray("[Sa]\nfrequency=-293.66\n") << 261.63 << 440.0
                              << saIgnored;
    QTest::newRow("not a number") << true << QByteArray("[Sa]\nfrequency=D4\n") << 261.63 << 440.0
                                  << saIgnored + "\"D4\"";
    QTest::newRow("nan") << true << QByteArray("[Sa]\nfrequency=nan\n") << 261.63 << 440.0
                         << saIgnored;
    QTest::newRow("inf") << true << QByteArray("[Sa]\nfrequency=inf\n") << 261.63 << 440.0
                         << saIgnored;
    QTest::newRow("empty value") << true << QByteArray("[Sa]\nfrequency=\n") << 261.63 << 440.0
                                 << saIgnored;
    QTest::newRow("decimal comma")
        << true << QByteArray("[Sa]\nfrequency=\"293,66\"\n") << 261.63 << 440.0 << saIgnored;
    QTest::newRow("a list from a later version")
        << true << QByteArray("[Sa]\nfrequency=293.66, 3\n") << 261.63 << 440.0 << saIgnored;
    QTest::newRow("reference out of range")
        << true << QByteArray("[Sa]\nfrequency=293.66\nreferenceA4=500\n") << 293.66 << 440.0
        << QStringLiteral("The stored A4, \"500\"");
    QTest::newRow("unknown keys left alone")
        << true << QByteArray("[General]\ntheme=dark\n\n[Sa]\nfrequency=293.66\ntemperament=just\n")
        << 293.66 << 440.0 << QString();
    static const char binary[] = "\x7f"
                                 "ELF\x02\x01\x01\0\0\0[Sa\xff\xfe=\0\x13";
    QTest::newRow("binary") << true << QByteArray(binary, sizeof binary - 1) << 261.63 << 440.0
                            << QString();
}

void TestSa::storedValues()
{
    QFETCH(bool, hasFile);
    QFETCH(QByteArray, content);
    QFETCH(double, frequency);
    QFETCH(double, reference);
    QFETCH(QString, notice);
    if (hasFile)
        store(content);

    const SaSettings sa = SaSettings::load();
    QCOMPARE(sa.frequency, frequency);
    QCOMPARE(sa.reference, reference);
    if (notice.isEmpty())
        QVERIFY2(sa.notice.isEmpty(), qPrintable(sa.notice));
    else
        QVERIFY2(sa.notice.contains(notice), qPrintable(sa.notice));
    // Reading never writes: the file is as it was, or still not there.
    QCOMPARE(QFile::exists(settingsFile()), hasFile);
    QCOMPARE(stored(), content);
}

void TestSa::keepingLeavesUnknownKeys()
{
    store("[General]\ntheme=dark\n\n[Sa]\nfrequency=D4\ntemperament=just\n");
    QVERIFY(SaSettings::save(293.66, 442.0).isEmpty());
    const QByteArray content = stored();
    QVERIFY2(content.contains("theme=dark") && content.contains("temperament=just"), content);
    const SaSettings sa = SaSettings::load();
    QCOMPARE(sa.frequency, 293.66);
    QCOMPARE(sa.reference, 442.0);
    QVERIFY(sa.notice.isEmpty());
}

void TestSa::aFolderThatCannotBeWrittenIsSaid()
{
    // A configuration "folder" that is a file: no one can write under it,
    // not even root, as the test command runs.
    QFile blocker(m_config->path() + QStringLiteral("/not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConfigFolder::use(blocker.fileName());
    const QString notKept = SaSettings::save(293.66, 440.0);
    QVERIFY2(notKept.startsWith(QLatin1String("Sa is set for this session, but could not be kept")),
             qPrintable(notKept));
}

void TestSa::choosesANoteByKeys()
{
    SaDialog dialog(261.63, 440.0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *note = dialog.findChild<QComboBox *>(QStringLiteral("cboNote"));
    auto *result = dialog.findChild<QLabel *>(QStringLiteral("lblResult"));
    QCOMPARE(result->text(), QStringLiteral("middle C (261.63 Hz)"));
    QCOMPARE(QApplication::focusWidget(), note); // the first control takes the keyboard

    QTest::keyClick(note, Qt::Key_Down); // C sharp
    QTest::keyClick(note, Qt::Key_Down); // D; the octave is 4 and A4 440 Hz already
    QCOMPARE(result->text(), QStringLiteral("D4 (293.66 Hz)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to the octave
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(result->text(), QStringLiteral("D3 (146.83 Hz)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(qRound(dialog.frequency() * 100), 29366);
    QCOMPARE(dialog.reference(), 440.0);
}

void TestSa::typesAFrequency_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("frequency");
    QTest::newRow("Enter keeps it") << Qt::Key_Return << int(QDialog::Accepted) << 432.1;
    QTest::newRow("Esc drops it") << Qt::Key_Escape << int(QDialog::Rejected) << 432.1;
}

void TestSa::typesAFrequency()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, result);
    QFETCH(double, frequency);
    SaDialog dialog(261.63, 440.0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *typed = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spnFrequency"));
    typed->setFocus();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("432.1"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblResult"))->text(),
             QStringLiteral("432.10 Hz"));
    QTest::keyClick(typed, key);
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.frequency(), frequency); // what the window takes only when accepted
}

void TestSa::controlsAreNamedForAScreenReader()
{
    SaDialog dialog(261.63, 440.0);
    dialog.show();
    QStringList labels;
    for (const char *control : {"cboNote", "spnOctave", "spnReference", "spnFrequency"}) {
        auto *widget = dialog.findChild<QWidget *>(QLatin1String(control));
        QVERIFY(widget->focusPolicy() & Qt::TabFocus);
        // A screen reader on Linux names a control by the label that
        // labels it (a combo box's own name is its current text).
        const auto relations =
            QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label);
        QCOMPARE(relations.size(), 1);
        labels.append(relations.first().first->text(QAccessible::Name));
    }
    QCOMPARE(labels, QStringList({"Note:", "Octave:", "A4 at:", "Frequency:"}));
}

void TestSa::soundsSaToCheckIt()
{
    SaDialog dialog(293.66, 440.0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QList<double> sounded;
    connect(&dialog, &SaDialog::soundRequested, this, [&sounded](double f) { sounded.append(f); });
    QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier); // "&Sound Sa"
    QTRY_COMPARE(sounded, QList<double>{293.66}); // a mnemonic clicks as a button is seen to
    QVERIFY(dialog.isVisible());                  // checking Sa does not close the chooser
}

QTEST_MAIN(TestSa)
#include "sa_test.moc"
