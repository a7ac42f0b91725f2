/*
 * Opens the program's windows, dialogs and messages on made-up gauges and logs, and looks in them
 * for text left in English or wider than its widget. A table of rows supplies functions that each
 * bring up one window; a single test body runs them, switches to Russian before or after, and
 * hands the widget to TextAudit. The audit has tests of its own first, since the later results
 * rest on it. Further tests check texts that no walk over a window reaches, such as dialog
 * captions, file filters and job summaries. Gauges and jobs are made anew for each row, and the
 * language returns to English after it.
 */
#include "jobs/JobReport.h"
#include "jobs/JobSummary.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"
#include "plot/CombinedPlot.h"
#include "plot/PlotImageWriter.h"
#include "program/AppContext.h"
#include "program/Language.h"
#include "tests/LineSourceWell.h"
#include "tests/PrivateDataHome.h"
#include "tests/ProgramSteps.h"
#include "tests/TandemGauges.h"
#include "tests/TextAudit.h"
#include "tests/WindowFixtures.h"
#include "ui/AnalysisView.h"
#include "ui/ArchivePanel.h"
#include "ui/ArchiveSettingsDialog.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/DataPackDialog.h"
#include "ui/ExportBSPDialog.h"
#include "ui/ExportCsvDialog.h"
#include "ui/ExportTabDialog.h"
#include "ui/GaugeHeaderText.h"
#include "ui/LasDialog.h"
#include "ui/LogSource.h"
#include "ui/ProgressForm.h"
#include "ui/TandemPanel.h"
#include "ui/ToolInfoDlg.h"
#include "ui/ToolList.h"
#include "ui/ToolWidget.h"
#include "ui/TuvoApp.h"
#include "ui/UserDialogs.h"
#include "ui/aboutDlg.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Shows one window of the program beside the main window; held keeps a
// window that the main window does not own.
using Show = std::function<QWidget*(TuvoApp& window, std::unique_ptr<QWidget>& held)>;
// Lets a std::function be a column of test data: addColumn() and QFETCH need a registered meta
// type.
Q_DECLARE_METATYPE(Show)

// Every window the operator meets, with Russian chosen while the program
// runs, after the window opened or before: no text may still be English,
// and none may be cut.
class TestRussianWindows : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    // One folder for the whole run. Files written by a row are still there for later ones, so rows
    // with different contents use different file names.
    QTemporaryDir m_dir;
    std::unique_ptr<Language> m_language;
    std::unique_ptr<InstalledTools> m_tools;
    std::unique_ptr<RecordingJobs> m_jobs;
    // A member, not a local of the row that fills it, so that it is still there while the wizard
    // it was given to is being audited.
    LogSource m_source;

    void switchTo(const QString& code)
    {
        m_language->setLanguage(code);
        // The language change and the layouts it asks for come as posted events.
        QCoreApplication::processEvents();
        // The second pass is for events posted while the first one ran. Without it the audit could
        // measure widths from before the new layout and report texts as cut, or miss some that
        // are.
        QCoreApplication::processEvents();
    }

    // The leading line break puts the first finding on a line of its own in the failure message,
    // like the ones after it.
    static QString report(const QStringList& lines) { return QLatin1Char('\n') + lines.join(QLatin1Char('\n')); }

    // Gives a row for any dialog that can be built from a parent alone. The main window is the
    // parent, yet held owns the dialog too; this works because held is destroyed before the
    // window, and a deleted child takes itself off its parent's list.
    template <typename Dialog> static Show exportWizard()
    {
        return [](TuvoApp& window, std::unique_ptr<QWidget>& held) -> QWidget* {
            held = std::make_unique<Dialog>(&window);
            held->show();
            return held.get();
        };
    }

    // The list is captured by value, since the row runs after the data function and its temporary
    // lists are gone. The editor has no parent, so held is its only owner.
    static Show cyclogramEditor(const QList<IDeviceId>& gauges)
    {
        return [gauges](TuvoApp&, std::unique_ptr<QWidget>& held) -> QWidget* {
            auto editor = std::make_unique<CycloGrammaEditor>();
            editor->setCurrentSelectedDevices(gauges);
            editor->show();
            held = std::move(editor);
            return held.get();
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_dir.isValid());
        keepSettingsIn(m_dir);
        m_language = std::make_unique<Language>();
    }

    // Runs before each row of each test. Settings are cleared first, so that nothing stored by one
    // window, such as a wizard's last choices, is found by the next.
    void init()
    {
        QSettings().clear();
        m_tools = std::make_unique<InstalledTools>();
        m_jobs = std::make_unique<RecordingJobs>();
        appContext.setJobManager(m_jobs.get());
        // Gauges 0 and 1 get serial numbers 1701 and 1702 and the same steps. Taken as seconds,
        // 90061 is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second, so no part
        // of that duration is zero.
        for (IDeviceId id : {0, 1}) {
            FakeGauge* gauge =
                m_tools->add(id, id == 0 ? QStringLiteral("Tuvo-K1") : QStringLiteral("Tuvo-K2"), quint32(1701 + id));
            gauge->program = programOf({{3600, 1, 5, 0}, {90061, 1, 10, 1}});
            gauge->info.hard_version = {1, 0, 0, 7};
            gauge->info.soft_version = {1, 2, 0, 15};
        }
        // Gets no program on purpose: the editor row without steps selects this gauge.
        m_tools->add(2, QStringLiteral("Tuvo-K1"), 1703);
        // A program no cyclogram file can hold: continuous at a minute.
        m_tools->add(3, QStringLiteral("Tuvo-K2"), 1704)->program = programOf({{600, 1, 60, 1}});
    }

    void cleanup()
    {
        // Back to English while the tools still exist, as windows and texts may ask for them when
        // the language changes. The next row counts on it: unless it asks for Russian first, it
        // opens its window in English. The job manager is then taken out of the context before it
        // is destroyed.
        switchTo(QStringLiteral("en"));
        appContext.setJobManager(nullptr);
        m_jobs.reset();
        m_tools.reset();
    }

    // The audit itself: what counts as English and what is passed over.
    void auditTellsEnglishFromTheRest_data()
    {
        // Each row pairs a text with the verdict expected. Those marked false fix what the audit
        // has to pass over although it is in Latin letters: model names, codes, formats, units,
        // paths, links and quoted keywords.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("english");
        QTest::newRow("word") << "Minutes" << true;
        QTest::newRow("mnemonic") << "&Open" << true;
        QTest::newRow("rich text") << "<b><font color=red> [status No answer] </font></b>" << true;
        QTest::newRow("English beside a model name") << "Tuvo-K1 SN 1701: no program" << true;
        QTest::newRow("Russian") << "Минуты" << false;
        QTest::newRow("Russian rich text") << "<b><font color=red> [статус Нет ответа] </font></b>" << false;
        QTest::newRow("model name and number") << "Tuvo-K1 зав. № 1701: программы нет" << false;
        // SN is in capitals like CRC in the next row, yet it counts as English, because the
        // interface has a Russian caption for it, "Зав. №". A rule that passes over capitals has
        // to make this exception.
        QTest::newRow("English abbreviation among Russian") << "Tuvo-K1 SN 1701: программы нет" << true;
        QTest::newRow("code in capitals") << "Tuvo-K1 CRC: ошибка" << false;
        QTest::newRow("file format") << "Сокранить &как LAS файл" << false;
        QTest::newRow("file format in small letters") << "Мастер Bsp файлов" << false;
        QTest::newRow("quoted keywords") << "измерения: \"of\" вместо \"on\" или «off»" << false;
        // The quotes excuse only the word inside them; the rest of the sentence is still judged.
        QTest::newRow("English beside quotes") << "sampling is \"of\", not on or off" << true;
        QTest::newRow("unit") << "Psi" << false;
        QTest::newRow("unit with a slash") << "Kg/cm2" << false;
        QTest::newRow("units in brackets") << "Мощность: 2.0 [мА*ч]" << false;
        QTest::newRow("path") << "/dev/ttyFAKE0" << false;
        QTest::newRow("file name") << "Tuvo-K1-1701_2024-03-14.kdt" << false;
        QTest::newRow("suffixes") << "имя должно оканчиваться на .png, .pdf или .svg" << false;
        QTest::newRow("link") << "Посетите <a href='https://corvane.example/vandrel'>corvane.example</a>" << false;
        QTest::newRow("time zone") << "Europe/Moscow" << false;
        QTest::newRow("capitals") << "UTC" << false;
        QTest::newRow("language code") << "ru" << false;
        QTest::newRow("number") << "1.2.0.15" << false;
        QTest::newRow("one letter") << "s" << false;
        QTest::newRow("empty") << "" << false;
    }

    void auditTellsEnglishFromTheRest()
    {
        QFETCH(QString, text);
        QFETCH(bool, english);
        QCOMPARE(TextAudit::isEnglish(text), english);
    }

    // A window with one English label too narrow for its text, an English
    // menu entry, a Russian button and an English tool tip.
    void auditNamesWhatItFindsByPath()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("fixture"));
        window.setWindowTitle(QStringLiteral("Окно"));
        auto* row = new QHBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("Minutes of the step"), &window);
        label->setObjectName(QStringLiteral("minutes"));
        // Ten pixels cannot hold the text, so this label has to be reported twice: as English and
        // as cut.
        label->setFixedWidth(10);
        row->addWidget(label);
        auto* button = new QPushButton(QStringLiteral("Закрыть"), &window);
        button->setObjectName(QStringLiteral("close"));
        button->setToolTip(QStringLiteral("Close the window"));
        row->addWidget(button);
        auto* menu = new QMenu(&window);
        menu->setObjectName(QStringLiteral("menu"));
        menu->setTitle(QStringLiteral("Меню"));
        menu->addAction(QStringLiteral("Insert new Row"))->setObjectName(QStringLiteral("insert"));
        window.show();
        QCoreApplication::processEvents();

        TextAudit audit;
        audit.walk(&window);
        // The lists are compared in order, so the walk has to report the label, the button and the
        // menu in the order they were made. The button's own text is Russian and only its tool tip
        // is named. The menu entry appears twice because a QAction without a tool tip of its own
        // returns its text as one.
        QCOMPARE(audit.untranslated(),
                 (QStringList{QStringLiteral("fixture/minutes [label]: Minutes of the step"),
                              QStringLiteral("fixture/close [tool tip]: Close the window"),
                              QStringLiteral("fixture/menu/insert [action]: Insert new Row"),
                              QStringLiteral("fixture/menu/insert [action tool tip]: Insert new Row")}));
        QCOMPARE(audit.cut().size(), 1);
        QVERIFY2(audit.cut().first().startsWith(QStringLiteral("fixture/minutes: 10 < ")),
                 qPrintable(audit.cut().first()));
    }

    // Builds closures only. Qt Test calls this function before init() of the first row, when there
    // are no tools yet, so the rows capture this and reach m_tools when they run. A true in the
    // last column means that Russian is set before the window is brought up.
    void windowsAreRussian_data()
    {
        QTest::addColumn<Show>("show");
        QTest::addColumn<bool>("openedInRussian");
        QTest::newRow("main window") << Show([](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
            return &window;
        }) << false;
        QTest::newRow("main window with a log") << Show([this](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
            const QString path = m_dir.filePath(QStringLiteral("Tuvo-K1-1701_2023-11-15_01-14-00.kdt"));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("x");
            // The log is registered under the same path as the file; what the file itself holds is
            // no gauge data, it only has to be there to be opened.
            m_tools->files.insert(path, gaugeLog(30));
            openAndWait(window, {path}, false);
            return &window;
        }) << false;
        // What disagrees in a read record, above the plot.
        QTest::newRow("main window with a log whose record disagrees")
            << Show([this](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
                   const QString path = m_dir.filePath(QStringLiteral("Tuvo-K1-1701_2023-11-16_01-14-00.kdt"));
                   QFile file(path);
                   file.open(QIODevice::WriteOnly);
                   file.write("x");
                   // The record has the data file's base name with the suffix .json, which is how
                   // it is found beside it.
                   QFile record(m_dir.filePath(QStringLiteral("Tuvo-K1-1701_2023-11-16_01-14-00.json")));
                   record.open(QIODevice::WriteOnly);
                   // The two times are one second apart while the offset claims 1e12 seconds, and
                   // 4096 bytes are claimed for a file that was given a single one. Both should
                   // lead to remarks above the plot.
                   record.write(R"({"readAt": "2023-11-14T22:14:00Z", "gaugeClockAt": "2023-11-14T22:14:01Z",
                       "clockOffsetSeconds": 1e12, "dataFileBytes": 4096})");
                   record.close();
                   m_tools->files.insert(path, gaugeLog(30));
                   openAndWait(window, {path}, false);
                   return &window;
               })
            << false;
        // What the import says about the lines of a table it skipped, in the status bar.
        QTest::newRow("main window after a table with a stray line")
            << Show([this](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
                   const QString path = m_dir.filePath(QStringLiteral("stray.csv"));
                   QFile file(path);
                   file.open(QIODevice::WriteOnly);
                   for (int i = 0; i < 12; ++i)
                       file.write(QByteArray::number(i) + "\t8388608\t1000000\n");
                   file.write("not a row\n");
                   // Closed before the import opens the path, so that the twelve good rows and the
                   // stray line have left the write buffer.
                   file.close();
                   openAndWait(window, {path}, false);
                   return &window;
               })
            << true;
        QTest::newRow("about") << Show([](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
            window.findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
            return window.about();
        }) << false;
        QTest::newRow("tool information") << Show([](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
            // Narrows the selection made by the test body, gauges 0 and 1, to one gauge before its
            // information is asked for.
            selectGauges(window, {0});
            window.findChild<QAction*>(QStringLiteral("actionToolInfo"))->trigger();
            return window.toolInfo();
        }) << false;
        // A job names its progress when it begins, in the language of that moment.
        QTest::newRow("progress") << Show([](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
            window.onTitleProgress(trUse(InterfaceText::ReadData));
            window.onValueProgress(40);
            return window.progressForm();
        }) << true;
        QTest::newRow("cyclogram editor alone") << cyclogramEditor({0, 1}) << false;
        // Without steps the duration's columns are as wide as their titles alone.
        QTest::newRow("cyclogram editor without steps") << cyclogramEditor({2}) << false;
        // A typed program kept while no gauge is selected says so under the table.
        QTest::newRow("cyclogram editor keeping a program")
            << Show([](TuvoApp&, std::unique_ptr<QWidget>& held) -> QWidget* {
                   auto editor = std::make_unique<CycloGrammaEditor>();
                   editor->setCurrentSelectedDevices({0});
                   QString error;
                   editor->applyProgram(programOf({{3600, 1, 5, 0}}), &error);
                   // The order matters: the program is applied while gauge 0 is selected, and
                   // emptying the selection afterwards leaves the editor with a program and no
                   // gauge.
                   editor->setCurrentSelectedDevices({});
                   editor->show();
                   held = std::move(editor);
                   return held.get();
               })
            << false;
        QTest::newRow("tool row alone") << Show([](TuvoApp&, std::unique_ptr<QWidget>& held) -> QWidget* {
            held = std::make_unique<ToolWidget>(0);
            held->show();
            return held.get();
        }) << false;
        QTest::newRow("archive dock") << Show([](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
            window.findChild<QDockWidget*>(QStringLiteral("archive"))->show();
            return window.archivePanel();
        }) << false;
        QTest::newRow("archive settings") << Show([](TuvoApp& window, std::unique_ptr<QWidget>& held) -> QWidget* {
            held = std::make_unique<ArchiveSettingsDialog>(ArchiveSettings(), &window);
            held->show();
            return held.get();
        }) << false;
        QTest::newRow("archive settings opened in Russian")
            << Show([](TuvoApp& window, std::unique_ptr<QWidget>& held) -> QWidget* {
                   held = std::make_unique<ArchiveSettingsDialog>(ArchiveSettings(), &window);
                   held->show();
                   return held.get();
               })
            << true;
        for (const bool russian : {false, true}) {
            QTest::newRow(russian ? "data pack opened in Russian" : "data pack")
                << Show([](TuvoApp& window, std::unique_ptr<QWidget>& held) -> QWidget* {
                       // Static, so that it outlives the dialog: held keeps that open after this
                       // function has returned.
                       static UserDialogs dialogs;
                       held = std::make_unique<DataPackDialog>(
                           QVector<DataPackDialog::Log>{
                               {QStringLiteral("/data/Tuvo-K1-1701.kdt"), QStringLiteral("Tuvo-K1 1701")}},
                           TimeZoneChoice(),
                           dialogs,
                           &window);
                       held->show();
                       return held.get();
                   })
                << russian;
        }
        QTest::newRow("LAS wizard") << exportWizard<LasDialog>() << false;
        QTest::newRow("LAS wizard opened in Russian") << exportWizard<LasDialog>() << true;
        // The line that says why nothing was written: a folder stands where the file would go.
        QTest::newRow("LAS wizard that could not write")
            << Show([this](TuvoApp& window, std::unique_ptr<QWidget>& held) -> QWidget* {
                   m_source = LogSource{m_dir.filePath(QStringLiteral("refused.kdt")), gaugeLog(10)};
                   // The name follows from the log's: refused.kdt would be written as refused.LAS.
                   // A folder of that name cannot be opened as a file, and mkpath() also succeeds
                   // if it is already there.
                   QDir(m_dir.path()).mkpath(QStringLiteral("refused.LAS"));
                   auto wizard = std::make_unique<LasDialog>(&window);
                   wizard->addSource(m_source, QStringLiteral("refused.kdt"));
                   wizard->show();
                   // click() runs the connected slots before it returns, so the reason is already
                   // on the wizard when the audit starts.
                   wizard->findChild<QPushButton*>(QStringLiteral("createbutton"))->click();
                   held = std::move(wizard);
                   return held.get();
               })
            << true;
        // A build-up analysed with the well's inputs left out: its figures,
        // and why the reservoir's are missing.
        QTest::newRow("analysis view opened in Russian")
            << Show([this](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
                   const QString path = m_dir.filePath(QStringLiteral("buildup.csv"));
                   // A null result stands for a failed preparation: the test body stops at
                   // QVERIFY(shown) instead of auditing a window without the content the row is
                   // about.
                   if (!LineSourceWell().writeCsv(path, 1710396000.0, 60, 72.0))
                       return nullptr;
                   openAndWait(window, {path}, false);
                   window.findChild<QAction*>(QStringLiteral("actionAnalysis"))->trigger();
                   // The analysis goes on after trigger() returns. qWaitFor() keeps handling
                   // events while it polls, up to 60 seconds; auditing earlier would see a view
                   // without its figures. The view's parent is returned, so that the frame around
                   // it is audited as well.
                   const bool done = QTest::qWaitFor([&window] { return !window.analysis()->busy(); }, 60000);
                   return done ? window.analysis()->parentWidget() : nullptr;
               })
            << true;
        // Two gauges compared, in both orders of opening and switching.
        const Show tandem = [this](TuvoApp& window, std::unique_ptr<QWidget>&) -> QWidget* {
            if (!TandemGauges::writeTo(QDir(m_dir.path())))
                return nullptr;
            openAndWait(
                window, {m_dir.filePath(QStringLiteral("a.csv")), m_dir.filePath(QStringLiteral("b.csv"))}, false);
            window.findChild<QAction*>(QStringLiteral("actionCompareGauges"))->trigger();
            const bool done = QTest::qWaitFor([&window] { return !window.tandem()->busy(); }, 60000);
            return done ? window.tandem()->parentWidget() : nullptr;
        };
        // The same closure serves both rows and writes its two tables again each time. Here the
        // comparison finishes in English and the panel has to put its finished results into
        // Russian; in the next row they are produced in Russian.
        QTest::newRow("QA panel") << tandem << false;
        QTest::newRow("QA panel opened in Russian") << tandem << true;
        QTest::newRow("TAB wizard") << exportWizard<ExportTabDialog>() << false;
        QTest::newRow("TAB wizard opened in Russian") << exportWizard<ExportTabDialog>() << true;
        QTest::newRow("BSP wizard") << exportWizard<ExportBSPDialog>() << false;
        QTest::newRow("BSP wizard opened in Russian") << exportWizard<ExportBSPDialog>() << true;
        QTest::newRow("CSV wizard") << exportWizard<ExportCsvDialog>() << false;
        QTest::newRow("CSV wizard opened in Russian") << exportWizard<ExportCsvDialog>() << true;
    }

    // Runs one row: builds the main window with two gauges selected and one marked as silent,
    // brings up the row's window, and audits only that one. For a dialog the main window behind it
    // is not walked; it has rows of its own.
    void windowsAreRussian()
    {
        QFETCH(Show, show);
        QFETCH(bool, openedInRussian);
        TuvoApp window;
        window.setDialogs(std::make_unique<ScriptedDialogs>());
        window.buildLanguageMenu(m_language->languages(), QStringLiteral("en"));
        window.show();
        // Both gauges in the cyclogram editor; a job reported that the first
        // one did not answer.
        selectGauges(window, {0, 1});
        auto* tools = window.findChild<ToolList*>();
        QVERIFY(tools);
        tools->showNoAnswer(0);
        // Declared after the window and so destroyed before it. The other way round, the window
        // would delete a dialog that is its child, and held would delete it again.
        std::unique_ptr<QWidget> held;
        QWidget* shown = nullptr;
        // The two orders test different things. Opened first, a window has to replace texts it
        // already shows when the language changes; opened afterwards, it has to build them in
        // Russian.
        if (openedInRussian) {
            switchTo(QStringLiteral("ru"));
            shown = show(window, held);
        } else {
            shown = show(window, held);
            switchTo(QStringLiteral("ru"));
        }
        QCoreApplication::processEvents();
        QVERIFY(shown);
        // A hidden widget could have texts and widths that the operator never meets, so the row
        // has to leave its window open.
        QVERIFY(shown->isVisible());

        TextAudit audit;
        audit.walk(shown);
        QVERIFY2(audit.untranslated().isEmpty(), qPrintable(report(audit.untranslated())));
        QVERIFY2(audit.cut().isEmpty(), qPrintable(report(audit.cut())));
    }

    // The toolkit's file dialogs and message boxes show what the program
    // gives them: captions, filters and messages.
    void fileDialogTextsAreRussian_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<int>>("selected");
        // False leaves the file filter out of the check; the row for opening a data file needs
        // that, as its filter stays English.
        QTest::addColumn<bool>("filterIsLanguage");
        QTest::addColumn<bool>("withLog");
        QTest::newRow("load program") << "actionLoadProgram" << QList<int>{0} << true << false;
        QTest::newRow("save program") << "actionSaveProgram" << QList<int>{0} << true << false;
        QTest::newRow("save without a program") << "actionSaveProgram" << QList<int>{} << true << false;
        QTest::newRow("save a program no file can hold") << "actionSaveProgram" << QList<int>{3} << true << false;
        // Gauge 4 does not come from init(); the test body adds it before it builds the window.
        QTest::newRow("save one of columns that differ") << "actionSaveProgram" << QList<int>{0, 4} << true << false;
        QTest::newRow("read into a folder") << "actionRead" << QList<int>{0} << true << false;
        // "Data Files (*.kdt *.csv)" has always been English, in every language.
        QTest::newRow("open a data file") << "action_Open" << QList<int>{} << false << false;
        // Where the CSV export of the open log goes.
        QTest::newRow("export as CSV") << "actionSave_as_CSV_file" << QList<int>{} << true << true;
    }

    void fileDialogTextsAreRussian()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, selected);
        QFETCH(bool, filterIsLanguage);
        QFETCH(bool, withLog);
        // Gauge 0's steps, another interval: a file holds only one of the two.
        m_tools->add(4, QStringLiteral("Tuvo-K2"), 1705)->program = programOf({{3600, 1, 7, 0}, {90061, 1, 10, 1}});
        TuvoApp window;
        auto dialogs = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs* answers = dialogs.get();
        window.setDialogs(std::move(dialogs));
        window.show();
        selectGauges(window, selected);
        if (withLog) {
            const QString data = m_dir.filePath(QStringLiteral("dialogs.kdt"));
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            m_tools->files.insert(data, gaugeLog(10));
            QVERIFY(openAndWait(window, {data}, false));
        }
        // Switched after the window is set up and before the action runs, so the texts have to be
        // looked up at the moment of the action. One fetched when the window was built would still
        // be English here.
        switchTo(QStringLiteral("ru"));
        window.findChild<QAction*>(action)->trigger();

        QStringList shown;
        if (!answers->lastCaption.isEmpty())
            shown << answers->lastCaption;
        if (filterIsLanguage && !answers->lastFilter.isEmpty())
            shown << answers->lastFilter;
        // An action that refuses reports through a message and may never reach a file dialog, so
        // titles and texts of messages count, as do the labels and items of a choice.
        for (const ScriptedDialogs::Message& message : qAsConst(answers->criticals))
            shown << message.title << message.text;
        shown << answers->choiceLabels << answers->choiceItems;
        // Without this a row whose action did nothing would pass, as there would be no text to
        // find fault with.
        QVERIFY(!shown.isEmpty());
        QStringList english;
        for (const QString& text : qAsConst(shown)) {
            if (TextAudit::isEnglish(text))
                english << text;
        }
        QVERIFY2(english.isEmpty(), qPrintable(report(english)));
    }

    // Saving the plot as an image: the dialog's file types and the reason a save failed.
    void plotImageTextsAreRussian()
    {
        switchTo(QStringLiteral("ru"));
        CombinedPlot plot;
        QString error;
        // The suffix .bmp makes the save fail, which fills in the reason. The language is already
        // Russian, because the text is composed during this call.
        QVERIFY(!PlotImageWriter::write(&plot, m_dir.filePath(QStringLiteral("plot.bmp")), &error));
        const QStringList shown = PlotImageWriter::nameFilters() << error;
        QStringList english;
        for (const QString& text : shown) {
            if (TextAudit::isEnglish(text))
                english << text;
        }
        QVERIFY2(english.isEmpty(), qPrintable(report(english)));
    }

    // The serial number's caption in a tool row and in a gauge's header.
    void serialNumberIsNamedInRussian()
    {
        // Built before the switch, so its caption has to follow the language change. The gauge's
        // header below is composed after it and has only to be right when made.
        ToolWidget row(0);
        Descriptor descriptor;
        descriptor.name = QStringLiteral("Tuvo-K1");
        descriptor.serial = QStringLiteral("1701");
        switchTo(QStringLiteral("ru"));
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Зав. №:"));
        QVERIFY(gaugeHeaderText(descriptor, 0, 1.0, 10).startsWith(QStringLiteral("Tuvo-K1<br>Зав. №: 1701<br>")));
    }

    // The line a finished job leaves in the status bar and the job log, and
    // the box its failures show.
    void jobSummaryIsRussian()
    {
        JobReport report;
        report.job = JobReport::Read;
        GaugeResult read;
        read.deviceId = 1;
        read.outcome = GaugeResult::Done;
        read.fileName = QStringLiteral("/data/Tuvo-K1-7.kdt");
        GaugeResult silent;
        silent.deviceId = 2;
        silent.outcome = GaugeResult::NoAnswer;
        silent.gauge = QStringLiteral("Tuvo-K2 2042");
        report.gauges = {read, silent};
        switchTo(QStringLiteral("ru"));
        // One gauge is done and one is silent, so both counts are one and need the singular forms:
        // "1 файл" and "1 прибор". The file is named without its folder: /data/Tuvo-K1-7.kdt
        // becomes Tuvo-K1-7.kdt.
        const QString line = JobSummary::line(report);
        QVERIFY2(line.startsWith(QStringLiteral("Чтение: записан 1 файл: Tuvo-K1-7.kdt")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("1 прибор с ошибкой")), qPrintable(line));
        const QString failures = JobSummary::failures(report);
        QVERIFY2(failures.startsWith(QStringLiteral("Задание выполнено не на всех приборах:")), qPrintable(failures));
    }

    // Two logs a day apart have no pressure difference: the note under the
    // plot says why, in Russian too.
    void missingDifferenceIsExplainedInRussian()
    {
        TuvoApp window;
        window.setDialogs(std::make_unique<ScriptedDialogs>());
        window.show();
        const QString first = m_dir.filePath(QStringLiteral("Tuvo-K1-1701_2023-11-15_01-14-00.kdt"));
        const QString second = m_dir.filePath(QStringLiteral("Tuvo-K1-1702_2023-11-16_01-14-00.kdt"));
        for (const QString& path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        m_tools->files.insert(first, gaugeLog(30));
        // 1700000000 + 86400 = 1700086400, 24 hours on, which matches the two dates in the file
        // names.
        m_tools->files.insert(second, gaugeLog(30, 1700000000.0 + 86400.0));
        QVERIFY(openAndWait(window, {first, second}, false));
        window.findChild<QAction*>(QStringLiteral("actionDifference"))->trigger();
        // Still in English at this point. The note is made first and has to be translated when the
        // language changes.
        QVERIFY(window.plot()->differenceCurves().isEmpty());
        switchTo(QStringLiteral("ru"));
        const QString note = window.plot()->footer().text();
        // An empty note would pass the check for English, so it must first be seen to name the
        // second log.
        QVERIFY(note.contains(QStringLiteral("Tuvo-K1 1702")));
        QVERIFY2(!TextAudit::isEnglish(note), qPrintable(note));
        TextAudit audit;
        audit.walk(&window);
        QVERIFY2(audit.untranslated().isEmpty(), qPrintable(report(audit.untranslated())));
    }

    // The time zone question is a dialog of the toolkit's with our texts;
    // it is read while it waits for an answer and then dismissed.
    void timeZoneQuestionIsRussian()
    {
        switchTo(QStringLiteral("ru"));
        TextAudit audit;
        bool read = false;
        // Queued before the question opens, since chooseZone() does not return until it is
        // answered. The timer fires inside the dialog's own event loop, where the question is the
        // active modal widget; reject() then ends that loop.
        QTimer::singleShot(0, this, [&] {
            QWidget* question = QApplication::activeModalWidget();
            QVERIFY(question);
            audit.walk(question);
            read = true;
            qobject_cast<QDialog*>(question)->reject();
        });
        UserDialogs dialogs;
        // A dismissed question gives an empty string, not the zone that was passed in.
        QCOMPARE(dialogs.chooseZone(nullptr, QStringLiteral("Europe/Moscow")), QString());
        // A QVERIFY that fails inside the lambda leaves only the lambda. This flag shows that the
        // question was really walked, as an audit that never ran has nothing to report.
        QVERIFY(read);
        QVERIFY2(audit.untranslated().isEmpty(), qPrintable(report(audit.untranslated())));
        QVERIFY2(audit.cut().isEmpty(), qPrintable(report(audit.cut())));
    }
};

// Supplies main() with the application object that widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestRussianWindows)
#include "tst_russianwindows.moc"
