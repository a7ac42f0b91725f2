/*
 * Drives the LAS, TAB, BSP and CSV export dialogs through their widgets and checks the files they
 * leave on disk. A test builds a small log in memory, wraps it in a LogSource whose file name sets
 * or suggests where the export goes, adds that to a dialog and starts the writing by a click or
 * through onCreateClicked. The writing runs on a worker thread, so the results are looked at only
 * after waitForWriting has returned. AnsweringDialogs gives fixed answers where a dialog would ask
 * the operator. The tests share one settings store and one temporary directory: init empties the
 * store before each test, while the directory keeps what was written.
 */
#include "export/LasWriter.h"
#include "import/ValueCheck.h"
#include "model/DataLog.h"
#include "tests/ExportTargets.h"
#include "ui/ExportBSPDialog.h"
#include "ui/ExportCsvDialog.h"
#include "ui/ExportTabDialog.h"
#include "ui/LasDialog.h"
#include "ui/LogSource.h"
#include "ui/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

// Answers the wizard's questions in place of the operator and counts them.
class AnsweringDialogs : public UserDialogs
{
public:
    // The one answer holds for every question put to this object; the save dialog is answered
    // separately through saveAs.
    explicit AnsweringDialogs(bool yes)
        : m_yes(yes)
    {
    }
    bool questionYes(QWidget*, const QString&, const QString& text) override
    {
        // Keeping the text before answering lets a test tell a refusal without a question from one
        // the operator gave.
        questions << text;
        return m_yes;
    }
    QString chooseSaveFile(QWidget*, const QString&, const QString& start, const QString& filter) override
    {
        // Only the latest offer is kept, while filters grows by one entry per call, so comparing
        // filters with a one-element list also proves that the dialog was opened exactly once.
        offered = start;
        filters << filter;
        return saveAs;
    }
    QStringList questions;
    QStringList filters;
    // What the save dialog answers (empty: cancelled), and what it offered.
    QString saveAs;
    QString offered;

private:
    bool m_yes;
};

// The three export wizards as the operator uses them: fill in, Create, and
// either the file is there and the wizard closed, or it says why not.
class TestExportDialogs : public QObject
{
    Q_OBJECT

private:
    // Never emptied between tests, so each test that writes here uses a base name of its own, such
    // as job.tab and job2.bsp. A target that already exists makes the wizard ask before replacing
    // it, which would change the course of a test that reused a name.
    QTemporaryDir m_dir;

    // Three samples ten seconds apart; wildPressure, when not 0, replaces
    // the second pressure.
    static QSharedPointer<IDataLog> smallLog(double wildPressure = 0.0)
    {
        // The samples are 1700000000, 1700000010 and 1700000020 seconds, with 20.5, 21.5 and 22.5
        // C and 12.345678, 13.345678 and 14.345678 MPa. The expected texts in the tests below are
        // worked out from these, so a change here breaks them.
        auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
        auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
        auto* temperature = new LogChannel(QStringLiteral("Temperature"), QStringLiteral("C"));
        // The precision shows up as decimals in the CSV export: 5 gives 20.50000, and the
        // pressure's 3 turns 12.345678 into 12.346.
        temperature->precision = 5;
        temperature->visible = true;
        auto* pressure = new LogChannel(QStringLiteral("Pressure"), QStringLiteral("MPa"));
        pressure->precision = 3;
        pressure->visible = true;
        for (int i = 0; i < 3; ++i) {
            time->append(1700000000 + 10 * i);
            temperature->append(20.5 + i);
            // 0.0 means "no replacement", so a wild pressure of exactly zero cannot be asked for.
            pressure->append(i == 1 && wildPressure != 0.0 ? wildPressure : 12.345678 + i);
        }
        log->addChannel(0, time);
        log->addChannel(1, temperature);
        log->addChannel(2, pressure);
        return log;
    }

    // A file that cannot be opened reads as empty, so a missing export fails the following
    // comparison instead of needing a check of its own.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The wizard writes on a worker thread: until that has ended.
    static void waitForWriting(ExportDialogBase& dialog)
    {
        // Nothing may have been started at all, for example after a cancelled save dialog or a
        // refused target. The signal would then never come and the wait would run into its limit.
        if (!dialog.isWriting())
            return;
        // The end is delivered through the event loop, which does not run between the check above
        // and this line, so the signal cannot slip past the spy. wait() then runs that loop for at
        // most 60 seconds.
        QSignalSpy done(&dialog, &ExportDialogBase::exportFinished);
        // QVERIFY leaves only this helper: after a timeout the test is marked as failed, but its
        // caller carries on.
        QVERIFY(done.wait(60000));
    }

    // Goes through the real button, found by its object name, so the click takes effect only while
    // the button is enabled. On return the writing has ended or was never begun.
    static void create(ExportDialogBase& dialog)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("createbutton")), Qt::LeftButton);
        waitForWriting(dialog);
    }

    // The value field of the LAS wizard's row of that mnemonic.
    static QLineEdit* wellField(const LasDialog& dialog, const QString& mnemonic)
    {
        // Looks the row up by the text in column 0, so a test does not depend on the order of the
        // rows. The result is null for an unknown mnemonic, and the callers use it unchecked.
        for (int row = 0; row < dialog.table()->rowCount(); ++row) {
            if (dialog.table()->item(row, 0)->text() == mnemonic)
                return dialog.valueField(row);
        }
        return nullptr;
    }

    // The value the LAS file's well line of that mnemonic holds.
    static QString wellValue(const QByteArray& text, const QByteArray& mnemonic)
    {
        for (const QByteArray& line : text.split('\n')) {
            // The dot belongs to the match, so a mnemonic that merely begins with the same letters
            // is not taken. The value runs from the first blank, which follows the unit, to the
            // last colon, which precedes the description; a colon inside the value therefore does
            // no harm.
            if (line.startsWith(mnemonic + '.'))
                return QString::fromUtf8(line.mid(line.indexOf(' '), line.lastIndexOf(':') - line.indexOf(' ')))
                    .trimmed();
        }
        // Differs from an empty string on purpose: a line that is there with no value gives "", a
        // line that is missing gives this text.
        return QStringLiteral("<no line>");
    }

private slots:
    // The LAS wizard remembers the well data in the settings: the test's own.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Both calls have to come before the first QSettings object, as setPath does not affect
        // existing ones. Without them init() would clear the settings of the user who runs the
        // tests.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    }

    // Qt Test calls this before every test function and every data row, so well data remembered by
    // one export does not fill the fields of the next test.
    void init() { QSettings().clear(); }

    // A log with values no gauge records is written as it is, and every
    // wizard says so while that log is chosen.
    void wizardsNameValuesNoGaugeRecords_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("LAS") << "las";
        QTest::newRow("TAB") << "tab";
        QTest::newRow("BSP") << "bsp";
        QTest::newRow("CSV") << "csv";
    }

    void wizardsNameValuesNoGaugeRecords()
    {
        QFETCH(QString, format);
        const QSharedPointer<IDataLog> wild = smallLog(5.9e6);
        // Only this source gets the result of a check. The sound one keeps the values member it is
        // created with, and the note has to stay hidden for that.
        LogSource implausible{m_dir.filePath(QStringLiteral("wild.kdt")), wild};
        implausible.values = ValueCheck::of(*wild);
        QVERIFY(!implausible.values.isClean());
        const LogSource sound{m_dir.filePath(QStringLiteral("sound.kdt")), smallLog()};

        std::unique_ptr<ExportDialogBase> dialog;
        if (format == QLatin1String("las"))
            dialog = std::make_unique<LasDialog>();
        else if (format == QLatin1String("tab"))
            dialog = std::make_unique<ExportTabDialog>();
        else if (format == QLatin1String("bsp"))
            dialog = std::make_unique<ExportBSPDialog>();
        else
            dialog = std::make_unique<ExportCsvDialog>();
        dialog->addSource(implausible, QStringLiteral("Tuvo-K1 1701"));
        dialog->addSource(sound, QStringLiteral("Tuvo-K1 1702"));
        auto* note = dialog->findChild<QLabel*>(QStringLiteral("valueNote"));
        QVERIFY(note);
        // The dialog is never shown in this test, so isVisible() would be false whatever the
        // note's state. isHidden() tells whether the note itself was hidden.
        QVERIFY(!note->isHidden());
        // The wild value replaces the second sample, at 1700000010 seconds, which is 22:13:30Z on
        // that day; 5.9e6 has to appear in full as 5900000.
        QVERIFY2(note->text().contains(QStringLiteral("values no gauge records, kept as stored: Pressure: 1 sample(s) "
                                                      "outside the sensor's -1 to 250 MPa, the first at "
                                                      "2023-11-14T22:13:30Z: 5900000 MPa")),
                 qPrintable(note->text()));
        // Going to the sound log and back shows that the note is worked out anew at each choice,
        // not only when a source is added.
        dialog->sourceBox()->setCurrentIndex(1);
        QVERIFY(note->isHidden());
        dialog->sourceBox()->setCurrentIndex(0);
        QVERIFY(!note->isHidden());
    }

    void lasWizardWritesTheWellTableAndCloses()
    {
        LogSource source{m_dir.filePath(QStringLiteral("well.data.kdt")), smallLog()};
        LasDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("LAS files wizard"));
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("flag_split_cyclo"))->isHidden());
        QCOMPARE(dialog.table()->rowCount(), 9);
        // The mnemonic and the description are fixed; only the line edit of the value column
        // accepts input.
        QVERIFY(!(dialog.table()->item(0, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(dialog.table()->item(0, 2)->flags() & Qt::ItemIsEditable));
        QVERIFY(!dialog.valueField(1)->isReadOnly());
        // Typed before the source is added, so the test also proves that adding a log does not
        // wipe the fields. Row 1 is the WELL row, as the check of the written file shows.
        dialog.valueField(1)->setText(QStringLiteral("Well 42"));
        dialog.addSource(source, QStringLiteral("Tuvo-K1 1701"));
        dialog.show();
        create(dialog);

        // Named after the whole name up to the last suffix.
        const QString expected = m_dir.filePath(QStringLiteral("well.data.LAS"));
        QCOMPARE(dialog.writtenFile(), expected);
        QVERIFY(!dialog.isVisible());
        const QByteArray text = contents(expected);
        QVERIFY(text.startsWith("~VERSION INFORMATION\r\n"));
        QCOMPARE(wellValue(text, "WELL"), QStringLiteral("Well 42"));
        QVERIFY(text.contains("STOP.sec"));
    }

    // The examples are hints in the empty fields, never values: a field
    // left empty keeps its line (mnemonic and description) with an empty
    // value, and only what was typed is written.
    void lasWizardWritesOnlyWhatWasTyped()
    {
        LogSource source{m_dir.filePath(QStringLiteral("hints.kdt")), smallLog()};
        LasDialog dialog;
        const QVector<LasRow> rows = LasWriter::defaultWellRows();
        for (int row = 0; row < rows.size(); ++row) {
            QVERIFY(dialog.valueField(row)->text().isEmpty());
            // An empty example would make the search for examples in the written text succeed for
            // any file, since every text contains the empty string.
            QVERIFY(!rows.at(row).example.isEmpty());
            QCOMPARE(dialog.valueField(row)->placeholderText(), rows.at(row).example);
        }
        wellField(dialog, QStringLiteral("FLD"))->setText(QStringLiteral("  Romashkino "));
        dialog.addSource(source, QStringLiteral("Tuvo-K1 1701"));
        dialog.show();
        create(dialog);

        const QByteArray text = contents(dialog.writtenFile());
        QCOMPARE(wellValue(text, "FLD"), QStringLiteral("Romashkino"));
        for (const LasRow& row : rows) {
            // This covers the FLD row too: its example must give way to the typed name, not stand
            // beside it.
            QVERIFY2(!text.contains(row.example.toUtf8()), qPrintable(row.example));
            if (row.mnemonic != QLatin1String("FLD"))
                QCOMPARE(wellValue(text, row.mnemonic.toLatin1()), QString());
        }
        // With no value the blanks follow the dot directly, and the description still closes the
        // line.
        QVERIFY(text.contains("COMP.  "));
        QVERIFY(text.contains(": COMPANY\r\n"));
    }

    // What was written at the last Create is offered again; a wizard left
    // with Cancel changes nothing; the first run offers empty fields.
    void lasWizardOffersTheWellDataWrittenLast()
    {
        LogSource source{m_dir.filePath(QStringLiteral("remembered.kdt")), smallLog()};
        {
            // The block destroys this wizard before the next one is made, so the later ones can
            // know the data only from the settings.
            LasDialog first;
            for (int row = 0; row < first.table()->rowCount(); ++row)
                QVERIFY(first.valueField(row)->text().isEmpty());
            first.valueField(1)->setText(QStringLiteral("Well 42"));
            first.valueField(2)->setText(QStringLiteral("Romashkino"));
            first.addSource(source, QStringLiteral("Tuvo-K1 1701"));
            first.show();
            create(first);
            // The well data is remembered at Create, so the rest of the test has a meaning only if
            // this export went through.
            QVERIFY(!first.writtenFile().isEmpty());
        }
        {
            LasDialog cancelled;
            QCOMPARE(cancelled.valueField(1)->text(), QStringLiteral("Well 42"));
            // This text must not reach the settings; the last wizard has to offer Well 42 again.
            cancelled.valueField(1)->setText(QStringLiteral("Well 43"));
            cancelled.show();
            QTest::mouseClick(cancelled.findChild<QPushButton*>(QStringLiteral("cancelbutton")), Qt::LeftButton);
        }
        LasDialog again;
        // A field left empty at Create comes back empty, not filled with its example.
        QVERIFY(again.valueField(0)->text().isEmpty());
        QCOMPARE(again.valueField(1)->text(), QStringLiteral("Well 42"));
        QCOMPARE(again.valueField(2)->text(), QStringLiteral("Romashkino"));
    }

    // Earlier versions kept the examples they showed as if they had been
    // typed: those are dropped, what the operator really typed stays.
    void lasWizardDropsExamplesKeptAsValues()
    {
        {
            QSettings settings;
            // Every key gets exactly its row's example, the state in which a stored value cannot
            // be told from a hint.
            for (const LasRow& row : LasWriter::defaultWellRows())
                settings.setValue(QStringLiteral("las/well/") + row.mnemonic, row.example);
            // Overwrites one of the examples with a differing value, which is what marks it as
            // typed and lets it survive.
            settings.setValue(QStringLiteral("las/well/WELL"), QStringLiteral("Well 42"));
        }
        LasDialog dialog;
        QCOMPARE(wellField(dialog, QStringLiteral("WELL"))->text(), QStringLiteral("Well 42"));
        for (const QString& mnemonic : {QStringLiteral("COMP"), QStringLiteral("CTRY"), QStringLiteral("API")})
            QVERIFY2(wellField(dialog, mnemonic)->text().isEmpty(), qPrintable(mnemonic));
    }

    // With several logs open the wizard names each one and writes the one
    // chosen, the first one at first.
    void wizardsWriteTheChosenLog_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("written");
        // The same first pressure, 77.5 MPa, as each format writes it: LAS multiplies by 1000000
        // and keeps three decimals, TAB stays in MPa with eight, BSP multiplies by 1000 and keeps
        // two, CSV uses the channel's precision of 3. The other log holds only 12 to 15 MPa, so
        // finding these digits proves which log was written.
        QTest::newRow("LAS") << "las"
                             << "LAS" << QByteArray("77500000.000");
        QTest::newRow("TAB") << "tab"
                             << "tab" << QByteArray("77.50000000");
        QTest::newRow("BSP") << "bsp"
                             << "bsp" << QByteArray("77500.00");
        QTest::newRow("CSV") << "csv"
                             << "csv" << QByteArray("77.500");
    }

    void wizardsWriteTheChosenLog()
    {
        QFETCH(QString, format);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, written);
        // A directory for each row, because the check at the end relies on the other log's export
        // not being there.
        QTemporaryDir dir;
        auto second = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K2"));
        auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
        auto* pressure = new LogChannel(QStringLiteral("Pressure"), QStringLiteral("MPa"));
        pressure->precision = 3;
        pressure->visible = true;
        for (int i = 0; i < 2; ++i) {
            time->append(1710000000 + 60 * i);
            pressure->append(77.5 + i);
        }
        second->addChannel(0, time);
        second->addChannel(1, pressure);
        const LogSource first{dir.filePath(QStringLiteral("Tuvo-K1-1701_2024-03-14_10-20-30.kdt")), smallLog()};
        const LogSource other{dir.filePath(QStringLiteral("renamed.kdt")), second};

        std::unique_ptr<ExportDialogBase> dialog;
        if (format == QLatin1String("las"))
            dialog = std::make_unique<LasDialog>();
        else if (format == QLatin1String("tab"))
            dialog = std::make_unique<ExportTabDialog>();
        else if (format == QLatin1String("bsp"))
            dialog = std::make_unique<ExportBSPDialog>();
        else
            dialog = std::make_unique<ExportCsvDialog>();
        AnsweringDialogs answers(true);
        // Only the CSV wizard asks for a name. The others derive theirs from renamed.kdt, so the
        // same expected path serves the four formats.
        answers.saveAs = dir.filePath(QStringLiteral("renamed"));
        dialog->setUserDialogs(&answers);
        dialog->addSource(first, QStringLiteral("Tuvo-K1 1701"));
        dialog->addSource(other, QStringLiteral("renamed.kdt"));

        QComboBox* box = dialog->sourceBox();
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(dialog->source()->fileName, first.fileName);
        // This file's name already carries the gauge's model and number, so the entry is the title
        // and the file name without the model added.
        QCOMPARE(box->itemText(0), QStringLiteral("Tuvo-K1 1701 — Tuvo-K1-1701_2024-03-14_10-20-30.kdt"));
        // A file whose name does not name the gauge: its model is added.
        QCOMPARE(box->itemText(1), QStringLiteral("renamed.kdt Tuvo-K2"));
        QCOMPARE(box->itemData(1, Qt::ToolTipRole).toString(), QDir::toNativeSeparators(other.fileName));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("sourceLabel"));
        QVERIFY(label && label->buddy() == box);

        dialog->show();
        box->setCurrentIndex(1);
        QCOMPARE(dialog->source()->fileName, other.fileName);
        create(*dialog);
        const QString expected = dir.filePath(QStringLiteral("renamed.") + suffix);
        QCOMPARE(dialog->writtenFile(), expected);
        QVERIFY2(contents(expected).contains(written), contents(expected).constData());
        // Rules out that the first log was written as well, or instead.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Tuvo-K1-1701_2024-03-14_10-20-30.") + suffix)));
    }

    // The file is written off the GUI thread: the wizard cannot be closed
    // meanwhile, its inputs wait, and the bar follows the writing.
    void writingRunsBesideTheWindow()
    {
        auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
        auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
        auto* pressure = new LogChannel(QStringLiteral("Pressure"), QStringLiteral("MPa"));
        pressure->visible = true;
        for (int i = 0; i < 1000; ++i) {
            // A thousand samples, ten for each of the hundred progress reports expected below.
            time->append(1700000000 + i);
            pressure->append(10.0 + i / 1000.0);
        }
        log->addChannel(0, time);
        log->addChannel(1, pressure);
        LogSource source{m_dir.filePath(QStringLiteral("thread.kdt")), log};
        ExportTabDialog dialog;
        dialog.addSource(source, QStringLiteral("Tuvo-K1 1701"));
        // Atomic because the lambda below changes them on the worker thread while the test reads
        // them on its own.
        std::atomic<bool> offThread{true};
        std::atomic<int> reports{0};
        connect(
            &dialog,
            &ExportDialogBase::progressed,
            this,
            [&offThread, &reports](int) {
                ++reports;
                if (QThread::currentThread() == qApp->thread())
                    offThread = false;
            },
            Qt::DirectConnection);
        QList<int> shown;
        auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("progress"));
        // The bar lives in the GUI thread and reports there, so a plain list is enough here. It
        // fills only while waitForWriting runs the event loop.
        connect(bar, &QProgressBar::valueChanged, this, [&shown](int value) { shown << value; });
        dialog.show();
        auto* createButton = dialog.findChild<QPushButton*>(QStringLiteral("createbutton"));
        QTest::mouseClick(createButton, Qt::LeftButton);

        // The end of the writing is told through the event loop: until it runs, the wizard writes.
        QVERIFY(dialog.isWriting());
        QVERIFY(!createButton->isEnabled());
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("cancelbutton"))->isEnabled());
        QVERIFY(!dialog.sourceBox()->isEnabled());
        QVERIFY(bar->isEnabled());
        // Both ways out have to be ignored: reject() is what Escape and Cancel lead to, close() is
        // the window's own button.
        dialog.reject();
        dialog.close();
        QVERIFY(dialog.isVisible());

        waitForWriting(dialog);
        QCOMPARE(dialog.writtenFile(), m_dir.filePath(QStringLiteral("thread.tab")));
        QVERIFY(!dialog.isVisible());
        QVERIFY(offThread);
        QCOMPARE(reports.load(), 100);
        // constLast() must not be called on an empty list; the test for 50 comes first and guards
        // it.
        QVERIFY2(shown.contains(50) && shown.constLast() == 100, qPrintable(QString::number(shown.size())));
        // What it disabled is enabled again, what was disabled stays so.
        QVERIFY(createButton->isEnabled());
        // Both were disabled before Create, the second because the source came without an
        // ExportWindow. Simply enabling every input after the writing would fail here.
        QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("thinEvery"))->isEnabled());
        QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("onlyVisibleRange"))->isEnabled());
    }

    // Each log has its own visible range: the plot moves each one by its own
    // clock correction.
    void visibleRangeFollowsTheChosenLog()
    {
        QTemporaryDir dir;
        LogSource first{dir.filePath(QStringLiteral("first.kdt")), smallLog()};
        LogSource second{dir.filePath(QStringLiteral("second.kdt")), smallLog()};
        ExportWindow firstSeen;
        // Covers the second and third sample and leaves out the first at 1700000000. Both limits
        // fall exactly on a sample, so the count at the end also shows that the limits belong to
        // the range.
        firstSeen.from = 1700000010;
        firstSeen.to = 1700000020;
        ExportBSPDialog dialog;
        dialog.addSource(first, QStringLiteral("first.kdt"), firstSeen);
        // Added without a window: this log has no visible range to restrict the export to.
        dialog.addSource(second, QStringLiteral("second.kdt"));
        auto* onlyVisible = dialog.findChild<QCheckBox*>(QStringLiteral("onlyVisibleRange"));
        QVERIFY(onlyVisible->isEnabled());
        onlyVisible->setChecked(true);
        dialog.sourceBox()->setCurrentIndex(1);
        QVERIFY(!onlyVisible->isEnabled());
        // The tick has to survive the detour over a log without a range; otherwise the file would
        // hold three samples, not two.
        dialog.sourceBox()->setCurrentIndex(0);
        QVERIFY(onlyVisible->isEnabled());
        dialog.show();
        create(dialog);
        const QList<QByteArray> lines = contents(dialog.writtenFile()).split('\n');
        // Two header lines, the two samples in the range and the empty rest after the last line end.
        QCOMPARE(lines.size(), 2 + 2 + 1);
    }

    // The CSV wizard asks where to save, next to the data file at first,
    // adds the suffix a name lacks, and never writes over the data file.
    void csvWizardSavesWhereChosen_data()
    {
        // The columns are the name the save dialog returns, the name expected on disk (empty when
        // nothing is written), and whether an error is shown. Cancelling and choosing the data
        // file both write nothing, but only the latter is an error.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("refused");
        QTest::newRow("suffix added") << "out"
                                      << "out.csv" << false;
        QTest::newRow("another suffix kept, csv added") << "out.txt"
                                                        << "out.txt.csv" << false;
        QTest::newRow("a bare dot takes the suffix") << "out."
                                                     << "out.csv" << false;
        // The suffix is compared without regard to case, so OUT.CSV does not become OUT.CSV.csv.
        QTest::newRow("suffix in capitals") << "OUT.CSV"
                                            << "OUT.CSV" << false;
        QTest::newRow("cancelled") << ""
                                   << "" << false;
        QTest::newRow("the data file itself") << "data.csv"
                                              << "" << true;
    }

    void csvWizardSavesWhereChosen()
    {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data.csv"));
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Known contents, so that the end of the test can show the data file byte for byte
        // unchanged, whichever name was chosen.
        QVERIFY(file.write("0\t8388608\t1000000\n") > 0);
        file.close();
        LogSource source{data, smallLog()};
        AnsweringDialogs answers(true);
        answers.saveAs = answer.isEmpty() ? QString() : dir.filePath(answer);
        ExportCsvDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("CSV files wizard"));
        dialog.setUserDialogs(&answers);
        dialog.addSource(source, QStringLiteral("data.csv"));
        dialog.show();
        create(dialog);

        // The offer is the data file's name with the suffix csv, which in this test is the data
        // file itself. Accepting it unchanged is the refused row.
        QCOMPARE(answers.offered, data);
        QCOMPARE(answers.filters, QStringList{QStringLiteral("CSV files (*.csv)")});
        // No target exists beforehand except the data file, and that one is refused outright: the
        // operator is not asked, although the answer here would be yes.
        QVERIFY(answers.questions.isEmpty());
        QCOMPARE(dialog.writtenFile(), written.isEmpty() ? QString() : dir.filePath(written));
        QCOMPARE(dialog.isVisible(), written.isEmpty());
        QCOMPARE(dialog.lastError().isEmpty(), !refused);
        QCOMPARE(contents(data), QByteArray("0\t8388608\t1000000\n"));
        if (written.isEmpty())
            return;
        const QList<QByteArray> lines = contents(dialog.writtenFile()).split('\n');
        // The lines end in CR LF, so splitting at the line feed leaves the carriage return on each
        // piece.
        QCOMPARE(lines.value(0), QByteArray("Time [sec],Temperature [C],Pressure [MPa]\r"));
        QCOMPARE(lines.value(1), QByteArray("2023-11-14T22:13:20Z,20.50000,12.346\r"));
        // The header, three samples and the empty piece after the last line end.
        QCOMPARE(lines.size(), 1 + 3 + 1);
    }

    void tabWizardUsesTheChosenUnit()
    {
        LogSource source{m_dir.filePath(QStringLiteral("job.kdt")), smallLog()};
        ExportTabDialog dialog;
        QCOMPARE(dialog.unitBox()->count(), 4);
        QCOMPARE(dialog.unitBox()->currentText(), QStringLiteral("MPa"));
        // Chosen before the log is added, so adding it must not set the unit back to MPa.
        dialog.unitBox()->setCurrentIndex(2);
        dialog.addSource(source, QStringLiteral("Tuvo-K1 1701"));
        dialog.onCreateClicked();
        waitForWriting(dialog);
        QCOMPARE(dialog.writtenFile(), m_dir.filePath(QStringLiteral("job.tab")));
        const QByteArray text = contents(dialog.writtenFile());
        QVERIFY(text.contains(" (BarA)"));
        // 12.345678 MPa is 123.45678 bar, written here with four decimals.
        QVERIFY(text.contains("123.4568"));
    }

    void bspWizardWritesItsFile()
    {
        LogSource source{m_dir.filePath(QStringLiteral("job2.kdt")), smallLog()};
        ExportBSPDialog dialog;
        dialog.addSource(source, QStringLiteral("Tuvo-K1 1701"));
        dialog.onCreateClicked();
        waitForWriting(dialog);
        QCOMPARE(dialog.writtenFile(), m_dir.filePath(QStringLiteral("job2.bsp")));
        // 12.345678 times 1000 is 12345.678, rounded to two decimals.
        QVERIFY(contents(dialog.writtenFile()).contains("12345.68"));
    }

    void aFileThatCannotBeWrittenIsShownNotSwallowed()
    {
        // Below /proc no folder can be created, not even by root, so opening the target fails
        // under any account. This ties the test to Linux.
        LogSource source{QStringLiteral("/proc/no-such-folder/data.kdt"), smallLog()};
        AnsweringDialogs answers(true);
        answers.saveAs = QStringLiteral("/proc/no-such-folder/data");
        std::unique_ptr<ExportDialogBase> dialogs[] = {std::make_unique<LasDialog>(),
                                                       std::make_unique<ExportTabDialog>(),
                                                       std::make_unique<ExportBSPDialog>(),
                                                       std::make_unique<ExportCsvDialog>()};
        for (auto& dialog : dialogs) {
            dialog->setUserDialogs(&answers);
            dialog->addSource(source, QStringLiteral("data.kdt"));
            dialog->show();
            create(*dialog);
            QVERIFY(dialog->writtenFile().isEmpty());
            QVERIFY(dialog->isVisible());
            auto* line = dialog->findChild<QLabel*>(QStringLiteral("errorLine"));
            QVERIFY(line && line->isVisible());
            // The text ends at the dot because the suffix differs from wizard to wizard.
            QVERIFY2(line->text().contains(QStringLiteral("/proc/no-such-folder/data.")), qPrintable(line->text()));
        }
    }

    void whatIsAtTheTargetDecides_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");

        // Only an ordinary file leads to a question. The link and the FIFO are refused without
        // one, and their rows answer yes to show that consent would not matter.
        QTest::newRow("a file, replace refused") << "file" << false << true << false;
        QTest::newRow("a file, replace agreed") << "file" << true << true << true;
        QTest::newRow("a link") << "link" << true << false << false;
        QTest::newRow("a FIFO") << "fifo" << true << false << false;
    }

    void whatIsAtTheTargetDecides()
    {
        QFETCH(QString, target);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, written);

        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        const QString path = dir.filePath(QStringLiteral("job.bsp"));
        // Sets up what the row names at the very path the wizard will derive from job.kdt, so it
        // has to run before Create.
        QVERIFY(placeAtTarget(target, path, victim));

        LogSource source{dir.filePath(QStringLiteral("job.kdt")), smallLog()};
        AnsweringDialogs dialogs(yes);
        ExportBSPDialog dialog;
        dialog.setUserDialogs(&dialogs);
        dialog.addSource(source, QStringLiteral("job.kdt"));
        dialog.show();
        dialog.onCreateClicked();
        waitForWriting(dialog);

        QCOMPARE(dialogs.questions.size(), asked ? 1 : 0);
        QCOMPARE(dialog.writtenFile(), written ? path : QString());
        QCOMPARE(dialog.isVisible(), !written);
        // Made only after the writing, so it describes what stands at the path now. The link must
        // still be a link, not a file put in its place.
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), target == QLatin1String("link"));
        QCOMPARE(contents(victim), QByteArray("kept\n"));
        // The FIFO is not read: opening one that has no writer would block the test. For the link,
        // contents() follows it and must find the old text.
        if (target == QLatin1String("fifo"))
            QVERIFY(!after.isFile());
        else if (!written)
            QCOMPARE(contents(path), QByteArray("kept\n"));
        else
            QVERIFY(contents(path).contains("12345.68"));
        if (!written)
            QVERIFY2(!dialog.lastError().isEmpty(), "the refusal is shown");
    }

    void withoutASourceCreateDoesNothing()
    {
        ExportBSPDialog dialog;
        dialog.show();
        dialog.onCreateClicked();
        // No wait is needed: with no source chosen no writing begins, and the wizard stays open
        // without an error.
        QVERIFY(!dialog.isWriting());
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.lastError().isEmpty());
    }
};

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestExportDialogs)
#include "tst_exportdialogs.moc"
