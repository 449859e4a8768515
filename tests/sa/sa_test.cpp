// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// Sa as the user's settings keep it, and the dialog that chooses it. Every
// test has a configuration folder of its own (XDG_CONFIG_HOME), never the
// user's.
#include "sa/pitch.h"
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
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestSa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void storedValues_data();
    void storedValues();
    void onlyTheUsersOwnFileIsRead_data();
    void onlyTheUsersOwnFileIsRead();
    void keepingLeavesUnknownKeys();
    void aFolderThatCannotBeWrittenIsSaid();
    void choosesANoteByKeys();
    void typesAFrequency_data();
    void typesAFrequency();
    void opensOnSaAndKeepsIt_data();
    void opensOnSaAndKeepsIt();
    void aNoteBeyondSaIsTold();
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
    QTemporaryDir m_systemConfig; // the system's folders, as XDG_CONFIG_DIRS names them
};

void TestSa::initTestCase()
{
    // Set before anything reads settings: QSettings takes the system's
    // folders once, at its first use.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_systemConfig.path()));
}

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

// The organisation's file beside the user's, and the system's files (as in
// /etc/xdg), are never read: neither their values nor their faults.
void TestSa::onlyTheUsersOwnFileIsRead_data()
{
    QTest::addColumn<QString>("where"); // "home" or "system", and the file's path there
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("users"); // the user's own file; none if empty
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("reference");
    const QByteArray other("[Sa]\nfrequency=300\nreferenceA4=415\n");
    const QByteArray broken("[Sa]\nfrequency=three hundred\nreferenceA4=many\n");
    const QByteArray users("[Sa]\nfrequency=293.66\n");
    for (const char *where :
         {"home/veltrane.conf", "system/veltrane.conf", "system/veltrane/veltrane.conf"}) {
        QTest::addRow("%s, no file of the user's", where)
            << where << other << QByteArray() << 261.63 << 440.0;
        QTest::addRow("%s, with the user's file", where)
            << where << other << users << 293.66 << 440.0;
        QTest::addRow("%s broken", where) << where << broken << QByteArray() << 261.63 << 440.0;
    }
}

void TestSa::onlyTheUsersOwnFileIsRead()
{
    QFETCH(QString, where);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, users);
    QFETCH(double, frequency);
    QFETCH(double, reference);
    const QString folder = where.section(QLatin1Char('/'), 0, 0) == QLatin1String("home")
                               ? m_config->path()
                               : m_systemConfig.path();
    const QString path = folder + QLatin1Char('/') + where.section(QLatin1Char('/'), 1);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile other(path);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(content);
    other.close();
    if (!users.isEmpty())
        store(users);

    const SaSettings sa = SaSettings::load();
    QFile::remove(path);
    QCOMPARE(sa.frequency, frequency);
    QCOMPARE(sa.reference, reference);
    QVERIFY2(sa.notice.isEmpty(), qPrintable(sa.notice));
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
    QCOMPARE(result->text(), QStringLiteral("middle C (safed 1, 261.63 Hz)"));
    QCOMPARE(QApplication::focusWidget(), note); // the first control takes the keyboard

    QTest::keyClick(note, Qt::Key_Down); // C sharp
    QTest::keyClick(note, Qt::Key_Down); // D; the octave is 4 and A4 440 Hz already
    QCOMPARE(result->text(), QStringLiteral("D4 (safed 2, 293.66 Hz)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to the octave
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(result->text(), QStringLiteral("D3 (safed 2, 146.83 Hz)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(qRound(dialog.frequency() * 100), 29366);
    QCOMPARE(dialog.reference(), 440.0);
}

// A frequency typed in shows its note and how far it lies from it, and moves
// the note and octave there; text that is no Sa is told beside the field,
// and Enter cannot keep it.
void TestSa::typesAFrequency_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("note"); // the note and octave fields after it
    QTest::addColumn<int>("octave");
    QTest::addColumn<double>("frequency"); // what Enter keeps; 0: Enter keeps nothing

    QTest::newRow("between notes") << "140"
                                   << "140.00 Hz: C\u266f3 +18 cents"
                                   << "C\u266f/D\u266d (kali 1)" << 3 << 140.0;
    QTest::newRow("flat of a note") << "432.1"
                                    << "432.10 Hz: A4 -31 cents"
                                    << "A (safed 6)" << 4 << 432.1;
    QTest::newRow("a note, with its unit") << "138.59 Hz"
                                           << "C\u266f3 (kali 1, 138.59 Hz)"
                                           << "C\u266f/D\u266d (kali 1)" << 3 << 138.59;
    QTest::newRow("beyond octave 5") << "1500"
                                     << "1500.00 Hz: F\u266f6 +23 cents"
                                     << "F\u266f/G\u266d (kali 3)" << 6 << 1500.0;
    QTest::newRow("the lowest") << "20"
                                << "20.00 Hz: D\u266f0 +49 cents"
                                << "D\u266f/E\u266d (kali 2)" << 0 << 20.0;
    QTest::newRow("the highest") << "2000"
                                 << "2000.00 Hz: B6 +21 cents"
                                 << "B (safed 7)" << 6 << 2000.0;
    QTest::newRow("letters")
        << "abc"
        << "\"abc\" is no frequency: type one from 20 to 2000 Hz, such as 138.59"
        << "C (safed 1)" << 4 << 0.0;
    QTest::newRow("a thousands separator") << "1,500"
                                           << "\"1,500\" is no frequency: type one from 20 to "
                                              "2000 Hz, such as 138.59"
                                           << "C (safed 1)" << 4 << 0.0;
    QTest::newRow("nothing") << ""
                             << "Type Sa's frequency, from 20 to 2000 Hz"
                             << "C (safed 1)" << 4 << 0.0;
    QTest::newRow("not a number") << "nan"
                                  << "\"nan\" is no frequency: type one from 20 to 2000 Hz, "
                                     "such as 138.59"
                                  << "C (safed 1)" << 4 << 0.0;
    QTest::newRow("below") << "19.99"
                           << "19.99 Hz is no Sa: type a frequency from 20 to 2000 Hz"
                           << "C (safed 1)" << 4 << 0.0;
    // On the way, "250" was a Sa: the fields show its note.
    QTest::newRow("above") << "2500"
                           << "2500.00 Hz is no Sa: type a frequency from 20 to 2000 Hz"
                           << "B (safed 7)" << 3 << 0.0;
}

void TestSa::typesAFrequency()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QString, note);
    QFETCH(int, octave);
    QFETCH(double, frequency);
    SaDialog dialog(261.63, 440.0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("txtFrequency"));
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, typed);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblResult"))->text(), result);
    QCOMPARE(field->accessibleDescription(), result); // read with the field
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cboNote"))->currentText(), note);
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("spnOctave"))->value(), octave);
    QCOMPARE(field->text(), typed); // what was typed stays, to be mended

    QTest::keyClick(field, Qt::Key_Return);
    if (frequency == 0.0) {
        QVERIFY(dialog.isVisible()); // no Sa to keep
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    } else {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.frequency(), frequency);
    }
}

// The chooser opens on Sa's own note and octave, in every octave that Sa's
// range reaches at any A4; accepted unchanged, it gives back exactly the Sa
// it was given; a nudge of A4 up and back keeps the note and its octave.
void TestSa::opensOnSaAndKeepsIt_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("reference");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("octave");
    QTest::addColumn<bool>("nudge"); // A4 up and back: not at the edges, whose notes lie beyond
    QTest::newRow("1500 Hz") << 1500.0 << 440.0 << "F\u266f/G\u266d (kali 3)" << 6 << true;
    QTest::newRow("middle C to the last digit")
        << 261.6255653005986 << 440.0 << "C (safed 1)" << 4 << true;
    QTest::newRow("the lowest at A4 = 480") << 20.0 << 480.0 << "D (safed 2)" << 0 << false;
    QTest::newRow("the highest at A4 = 400")
        << 2000.0 << 400.0 << "C\u266f/D\u266d (kali 1)" << 7 << false;
    QTest::newRow("an A4 finer than the field") << 293.66 << 442.37 << "D (safed 2)" << 4 << true;
}

void TestSa::opensOnSaAndKeepsIt()
{
    QFETCH(double, frequency);
    QFETCH(double, reference);
    QFETCH(QString, note);
    QFETCH(int, octave);
    QFETCH(bool, nudge);
    for (const bool nudged : {false, true}) {
        if (nudged && !nudge)
            break;
        SaDialog dialog(frequency, reference);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *notes = dialog.findChild<QComboBox *>(QStringLiteral("cboNote"));
        auto *octaves = dialog.findChild<QSpinBox *>(QStringLiteral("spnOctave"));
        QCOMPARE(notes->currentText(), note);
        QCOMPARE(octaves->value(), octave);
        if (nudged) {
            auto *a4 = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spnReference"));
            a4->setFocus();
            QTest::keyClick(a4, Qt::Key_Up);
            QTest::keyClick(a4, Qt::Key_Down);
            QCOMPARE(octaves->value(), octave);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        if (!nudged) {
            QVERIFY(dialog.frequency() == frequency); // exactly, not to the field's decimals
            QVERIFY(dialog.reference() == reference);
        } else {
            // The note, tuned to the A4 on display.
            const double a4 = dialog.reference();
            QCOMPARE(dialog.frequency(), sa::noteFrequency(notes->currentIndex(), octave, a4));
        }
    }
}

// A note and octave whose frequency lies beyond Sa's range is told, and
// cannot be kept; the next one in range can.
void TestSa::aNoteBeyondSaIsTold()
{
    SaDialog dialog(261.63, 440.0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *octaves = dialog.findChild<QSpinBox *>(QStringLiteral("spnOctave"));
    auto *result = dialog.findChild<QLabel *>(QStringLiteral("lblResult"));
    QStringList notes;
    auto *noteField = dialog.findChild<QComboBox *>(QStringLiteral("cboNote"));
    for (int i = 0; i < noteField->count(); ++i)
        notes.append(noteField->itemText(i));
    QCOMPARE(notes,
             QStringList({"C (safed 1)", "C\u266f/D\u266d (kali 1)", "D (safed 2)",
                          "D\u266f/E\u266d (kali 2)", "E (safed 3)", "F (safed 4)",
                          "F\u266f/G\u266d (kali 3)", "G (safed 5)", "G\u266f/A\u266d (kali 4)",
                          "A (safed 6)", "A\u266f/B\u266d (kali 5)", "B (safed 7)"}));

    octaves->setFocus();
    QTest::keyClick(octaves, Qt::Key_PageDown); // ten octaves down: the lowest
    QCOMPARE(octaves->value(), 0);
    QCOMPARE(result->text(), QStringLiteral("C0 (16.35 Hz) lies below 20 Hz, the lowest Sa"));
    QTest::keyClick(octaves, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(octaves, Qt::Key_Up);
    QCOMPARE(result->text(), QStringLiteral("C1 (safed 1, 32.70 Hz)"));
    QTest::keyClick(octaves, Qt::Key_PageUp); // the highest
    QCOMPARE(result->text(), QStringLiteral("C7 (2093.00 Hz) lies above 2000 Hz, the highest Sa"));
    QTest::keyClick(octaves, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
}

void TestSa::controlsAreNamedForAScreenReader()
{
    SaDialog dialog(261.63, 440.0);
    dialog.show();
    QStringList labels;
    for (const char *control : {"cboNote", "spnOctave", "spnReference", "txtFrequency"}) {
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
