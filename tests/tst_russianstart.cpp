/*
 * Runs the main window against the real plug-ins and a simulated gauge, with Russian set before
 * anything is loaded. The set-up sends settings and port links to a temporary folder, switches the
 * language and only then builds the tool manager, because the driver texts compared here have to
 * exist in Russian from the start. One test reads the column texts straight from the drivers. The
 * other starts the simulator, waits until the manager reports the gauge, selects it and compares
 * what the window, its cyclogram table and the open dialog show.
 */
#include "gauges/ToolManager.h"
#include "model/IDriver.h"
#include "model/InterfaceText.h"
#include "program/AppContext.h"
#include "program/Language.h"
#include "tests/PrivateDataHome.h"
#include "tests/SimProcess.h"
#include "tests/WindowFixtures.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/ProgressForm.h"
#include "ui/TuvoApp.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

// Russian chosen before the plug-ins load, as the program starts with a
// stored choice: the plug-ins build their texts in Russian, the window shows
// its shared texts in Russian, and the open dialog's file type keeps the
// English words the filter has always had.
class TestRussianStart : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    QTemporaryDir m_ports;
    std::unique_ptr<Language> m_language;
    std::unique_ptr<ToolManager> m_tools;
    std::unique_ptr<SimProcess> m_sim;

    // Lists the folder anew at each call, so a link that the simulator makes after the manager was
    // built is found by the next refresh().
    QStringList presentPorts() const { return SimProcess::linksIn(m_ports.path()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_ports.isValid());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        // Comes before the first Language, so that settings read or stored in the default format
        // stay in the temporary folder and a choice stored by the user cannot change the result.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_ports.filePath(QStringLiteral("settings")));
        qputenv("VANDREL_PORTS_DIR", m_ports.path().toUtf8());
        m_language = std::make_unique<Language>();
        m_language->setLanguage(QStringLiteral("ru"));
        ToolManager::Options options;
        options.componentsDir = QStringLiteral(PLUGIN_DIR);
        options.listPorts = [this] { return presentPorts(); };
        options.watchDevices = false;
        m_tools = std::make_unique<ToolManager>(options);
        // Also guards driverColumnsAreRussian(), whose loop would pass without comparing anything
        // if no driver had loaded.
        QCOMPARE(m_tools->loadedDrivers().size(), 2);
        appContext.setToolManager(m_tools.get());
    }

    void cleanupTestCase()
    {
        // The context holds a plain pointer, so it is cleared before the manager it points to is
        // destroyed.
        appContext.setToolManager(nullptr);
        if (m_sim)
            m_sim->stop();
        m_tools.reset();
        m_language.reset();
    }

    void driverColumnsAreRussian()
    {
        for (const auto& entry : m_tools->loadedDrivers()) {
            const QList<CycloColumn> columns = m_tools->driver(entry.id)->CycloHeader();
            QCOMPARE(columns.size(), 3);
            QCOMPARE(columns.at(0).label, QStringLiteral("Вкл/Выкл"));
            QCOMPARE(columns.at(1).caption, QStringLiteral("Период"));
            QCOMPARE(columns.at(1).label, QStringLiteral("с"));
            QCOMPARE(columns.at(2).caption, QStringLiteral("Непрерывный"));
        }
    }

    void windowIsRussianAndTheFilterIsNot()
    {
        m_sim = SimProcess::start(m_ports.path(), QStringLiteral("k1"), QStringLiteral("k1"));
        QVERIFY(m_sim);
        // Set up before refresh(), so that a gauge found at once is not missed by the wait below.
        QSignalSpy found(m_tools.get(), &IToolManager::deviceFound);
        TuvoApp window;
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The window takes over the dialogs; this pointer stays for reading what they recorded and
        // is used only while the window lives.
        ScriptedDialogs* answers = dialogs.get();
        window.setDialogs(std::move(dialogs));
        window.show();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Поиск приборов"));
        QCOMPARE(window.findChild<QAction*>(QStringLiteral("actionRead"))->text(), QStringLiteral("Читать данные"));
        // The tool bar's name is what its menu (the window's context menu) shows.
        QCOMPARE(window.findChild<QToolBar*>()->windowTitle(), QStringLiteral("Панель инструментов"));
        QCOMPARE(window.progressForm()->windowTitle(), QStringLiteral("Ход работы"));

        m_tools->refresh();
        QVERIFY(found.wait(15000));
        const IDeviceId id = found.first().first().toInt();
        selectGauges(window, {id});
        auto* table = window.findChild<CycloGrammaEditor*>(QStringLiteral("cycloEditor"))->findChild<QTableWidget*>();
        QStringList titles;
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QTableWidgetItem* item = table->item(2, column))
                titles << item->text();
        }
        // A title joins the caption and the label of a driver's column: "Период" and "с" give
        // "Период [с]".
        QVERIFY2(titles.contains(QStringLiteral("Период [с]")), qPrintable(titles.join(QLatin1Char('|'))));
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column) {
            if (auto* label = qobject_cast<QLabel*>(table->cellWidget(0, column)))
                headers << label->text();
        }
        QVERIFY2(headers.join(QLatin1Char('|')).contains(QStringLiteral("<br>Зав. №: ")),
                 qPrintable(headers.join(QLatin1Char('|'))));

        window.findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
        QCOMPARE(answers->lastCaption, QStringLiteral("Открыть файл"));
        QVERIFY2(answers->lastFilter.startsWith(QStringLiteral("Data Files (")), qPrintable(answers->lastFilter));
        // Both models write "kdt": named once.
        QCOMPARE(answers->lastFilter.count(QStringLiteral("*.kdt")), 1);
        // The fixed English words open the filter and the CSV pattern closes it, after the
        // patterns of the drivers.
        QVERIFY(answers->lastFilter.endsWith(QStringLiteral(" *.csv)")));
    }
};

QTEST_MAIN(TestRussianStart)
#include "tst_russianstart.moc"
