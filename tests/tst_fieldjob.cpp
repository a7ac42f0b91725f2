#include "gauges/ToolManager.h"
#include "jobs/DeviceJobManager.h"
#include "model/IDevice.h"
#include "model/WorkState.h"
#include "program/AppContext.h"
#include "tests/PrivateDataHome.h"
#include "tests/SimProcess.h"
#include "ui/JobLogPanel.h"
#include "ui/ProgressForm.h"
#include "ui/ToolWidget.h"
#include "ui/TuvoApp.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <map>
#include <memory>

// The program as an operator meets it, on a real X display: the main window
// with the program's own tool manager (plug-ins, port watching), job manager
// and dialogs, beside simulated gauges on pseudo-terminals. Everything is
// done through the window's widgets: rows clicked, buttons pressed, keys
// typed, the folder typed into the file dialog, message boxes answered.
class TestFieldJob : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    static constexpr int JobTimeoutMs = 180000;

    // Answers the modal dialogs the window opens, as an operator would, and
    // keeps what the message boxes said.
    class Operator : public QObject
    {
    public:
        QString folder;
        QStringList messages;

        Operator()
        {
            m_timer.setInterval(50);
            connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
            m_timer.start();
        }

    private:
        QTimer m_timer;

        void answer()
        {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!name || folder.isEmpty())
                    return;
                // Typed at once: the name completer offers entries while
                // characters arrive one by one, and Return would take them.
                name->setText(folder);
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QAbstractButton* choose = buttons ? buttons->buttons().value(0) : nullptr;
                for (QAbstractButton* button : buttons ? buttons->buttons() : QList<QAbstractButton*>()) {
                    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        choose = button;
                }
                if (choose)
                    QTest::mouseClick(choose, Qt::LeftButton);
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages << box->text();
                // Erasing for a start is what the operator came to do.
                QAbstractButton* button = box->button(QMessageBox::Yes);
                if (!button)
                    button = box->button(QMessageBox::Ok);
                if (!button)
                    button = box->buttons().value(0);
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    };

    QTemporaryDir m_ports;
    QTemporaryDir m_files;
    std::unique_ptr<ToolManager> m_tools;
    std::unique_ptr<DeviceJobManager> m_jobs;
    std::unique_ptr<TuvoApp> m_window;
    std::map<QString, std::unique_ptr<SimProcess>> m_sims;
    std::unique_ptr<Operator> m_operator;
    int m_counter = 0;

    QString freshFolder()
    {
        const QString folder = m_files.filePath(QStringLiteral("out%1").arg(++m_counter));
        QDir().mkpath(folder);
        return folder;
    }

    // Plugs a simulated gauge in as port `name` and waits for its row.
    ToolWidget* plug(const QString& name, const QString& model, const QStringList& extra)
    {
        auto sim = SimProcess::start(m_ports.path(), model, name, extra, SimProcess::Log::Discarded);
        if (!sim)
            return nullptr;
        m_sims[name] = std::move(sim);
        const QString port = QDir(m_ports.path()).filePath(name);
        if (!QTest::qWaitFor([&] { return rowOn(port) != nullptr; }, 30000))
            return nullptr;
        return rowOn(port);
    }

    ToolWidget* rowOn(const QString& port) const
    {
        if (!m_tools)
            return nullptr;
        for (ToolWidget* row : m_window->findChildren<ToolWidget*>()) {
            const IDevice* device = m_tools->get(row->id());
            if (device && device->interfaceName() == port)
                return row;
        }
        return nullptr;
    }

    QListWidget* toolList() const { return m_window->findChild<QListWidget*>(QStringLiteral("widgetList")); }

    // A click on the gauge's row, with Ctrl to add it to the selection;
    // false when the gauge has no row.
    bool clickRow(ToolWidget* row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QListWidget* list = toolList();
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemWidget(list->item(i)) == row)
                item = list->item(i);
        }
        if (!item)
            return false;
        const QRect rect = list->visualItemRect(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, QPoint(rect.left() + 8, rect.center().y()));
        return true;
    }

    QAction* action(const char* name) const { return m_window->findChild<QAction*>(QLatin1String(name)); }

    // False when the button does not come up ready to press.
    bool pressToolButton(const char* actionName)
    {
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
        QWidget* button = bar->widgetForAction(action(actionName));
        if (!button || !QTest::qWaitFor([button] { return button->isVisible() && button->isEnabled(); }, 20000))
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // Starts a job the way `start` does and waits until the window has said
    // all it had to: true when it did.
    template <typename Start> bool runJob(Start start)
    {
        QSignalSpy reported(m_window.get(), &TuvoApp::jobReported);
        if (!start())
            return false;
        return reported.wait(JobTimeoutMs) || !reported.isEmpty();
    }

    QString jobLog() const { return m_window->findChild<JobLogPanel*>()->lines().join(QLatin1Char('\n')); }

    QStringList filesIn(const QString& folder, const QString& pattern) const
    {
        return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    }

    void waitForJobEnd()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_jobs->isBusy() && m_window->isEnabled() && !m_window->progressForm()->isVisible(),
                                 JobTimeoutMs);
    }

    static QJsonObject readRecord(const QString& dataFile)
    {
        QFile file(QFileInfo(dataFile).path() + QLatin1Char('/') + QFileInfo(dataFile).completeBaseName()
                   + QStringLiteral(".json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_ports.isValid());
        QVERIFY(m_files.isValid());
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_files.filePath(QStringLiteral("settings")));
        qputenv("VANDREL_PORTS_DIR", m_ports.path().toUtf8());
        // Composed as the program composes itself: the standard tool
        // manager watches the ports folder and finds the gauges itself.
        m_tools = std::make_unique<ToolManager>();
        QCOMPARE(m_tools->loadedDrivers().size(), 2);
        m_jobs = std::make_unique<DeviceJobManager>();
        appContext.setToolManager(m_tools.get());
        appContext.setJobManager(m_jobs.get());
        m_window = std::make_unique<TuvoApp>();
        m_window->resize(1300, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_operator = std::make_unique<Operator>();
        qRegisterMetaType<JobReport>();
    }

    void cleanup()
    {
        waitForJobEnd();
        m_sims.clear();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->findChildren<ToolWidget*>().size(), 0, 20000);
        m_operator->messages.clear();
    }

    void cleanupTestCase()
    {
        m_operator.reset();
        m_window.reset();
        appContext.setJobManager(nullptr);
        appContext.setToolManager(nullptr);
        m_jobs.reset();
        m_tools.reset();
    }

    // The tandem of the field: both gauges read in one job, both files whole.
    void twoGaugesAreReadTogether()
    {
        ToolWidget* first = plug(QStringLiteral("tandem-k1"),
                                 QStringLiteral("k1"),
                                 {QStringLiteral("--record-length"), QStringLiteral("14400")});
        ToolWidget* second = plug(QStringLiteral("tandem-k2"),
                                  QStringLiteral("k2"),
                                  {QStringLiteral("--record-length"), QStringLiteral("14400")});
        QVERIFY(first && second);
        QVERIFY(clickRow(first));
        QVERIFY(clickRow(second, Qt::ControlModifier));
        QCOMPARE(m_window->findChild<QListWidget*>(QStringLiteral("widgetList"))->selectedItems().size(), 2);
        m_operator->folder = freshFolder();
        QVERIFY(runJob([this] { return pressToolButton("actionRead"); }));

        QVERIFY2(m_operator->messages.isEmpty(), qPrintable(m_operator->messages.join(QLatin1Char('\n'))));
        QCOMPARE(filesIn(m_operator->folder, QStringLiteral("*.kdt")).size(), 2);
        QCOMPARE(filesIn(m_operator->folder, QStringLiteral("*.partial.*")), QStringList());
        const QString log = jobLog();
        QVERIFY2(log.contains(QStringLiteral("1701")) && log.contains(QStringLiteral("02042")), qPrintable(log));
    }

    // Both gauges erased, programmed and started in one job, from the
    // Device menu's shortcut.
    void twoGaugesAreStartedTogether()
    {
        ToolWidget* first = plug(QStringLiteral("start-k1"),
                                 QStringLiteral("k1"),
                                 {QStringLiteral("--record-length"), QStringLiteral("3600")});
        ToolWidget* second = plug(QStringLiteral("start-k2"),
                                  QStringLiteral("k2"),
                                  {QStringLiteral("--record-length"), QStringLiteral("3600")});
        QVERIFY(first && second);
        QVERIFY(clickRow(first));
        QVERIFY(clickRow(second, Qt::ControlModifier));
        QAction* start = action("actionStartGauges");
        QVERIFY(!start->shortcut().isEmpty());
        QTRY_VERIFY(start->isEnabled());
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
        QVERIFY(runJob([&] {
            QTest::keySequence(m_window.get(), start->shortcut());
            return true;
        }));

        // The one question is the erase warning; no failure follows it.
        QCOMPARE(m_operator->messages.size(), 1);
        const QString log = jobLog();
        QVERIFY2(!log.contains(QStringLiteral("Not done")) && !log.contains(QStringLiteral("No answer")),
                 qPrintable(log));
        for (ToolWidget* row : {first, second}) {
            const IDevice* device = m_tools->get(row->id());
            QVERIFY(device);
            QVERIFY2(WorkState::isRecording(device->workState()), qPrintable(device->interfaceName()));
        }
    }

    // An unplug in the middle of a read keeps what was copied; the next
    // read of the same gauge continues where it stopped, from the page the
    // window named.
    void unpluggedReadContinues()
    {
        // The gauge's memory as a file, so that the same memory comes back
        // when the gauge is plugged in again: read through the window once.
        ToolWidget* recorded = plug(QStringLiteral("recorded"),
                                    QStringLiteral("k1"),
                                    {QStringLiteral("--record-length"), QStringLiteral("43200")});
        QVERIFY(recorded);
        QVERIFY(clickRow(recorded));
        m_operator->folder = freshFolder();
        QVERIFY(runJob([this] { return pressToolButton("actionRead"); }));
        const QStringList memory = filesIn(m_operator->folder, QStringLiteral("*.kdt"));
        QCOMPARE(memory.size(), 1);
        const QStringList gauge{QStringLiteral("--from-file"), QDir(m_operator->folder).filePath(memory.first())};
        m_sims.clear();

        ToolWidget* row = plug(QStringLiteral("cable"),
                               QStringLiteral("k1"),
                               gauge + QStringList{QStringLiteral("--unplug-after"), QStringLiteral("300")});
        QVERIFY(row);
        QVERIFY(clickRow(row));
        const QString folder = freshFolder();
        m_operator->folder = folder;
        QVERIFY(runJob([this] { return pressToolButton("actionRead"); }));

        // The pages are written while the job reports: the gauge is gone,
        // nobody waits for it.
        QTRY_COMPARE(filesIn(folder, QStringLiteral("*.partial.kdt")).size(), 1);
        QCOMPARE(filesIn(folder, QStringLiteral("*.kdt")).size(), 1);
        const QString log = jobLog();
        const QRegularExpression keptLine(
            QStringLiteral("kept (\\d+) pages; the next read continues from page (\\d+)"));
        const QRegularExpressionMatch kept = keptLine.match(log);
        QVERIFY2(kept.hasMatch(), qPrintable(log));
        const qint64 nextPage = kept.captured(2).toLongLong();
        // The pages said to be kept are those that came over the line, as
        // the partial's own record counts them.
        const QString partial = QDir(folder).filePath(filesIn(folder, QStringLiteral("*.partial.kdt")).first());
        QTRY_VERIFY(readRecord(partial).contains(QStringLiteral("pagesRead")));
        QCOMPARE(qint64(readRecord(partial).value(QStringLiteral("pagesRead")).toDouble()),
                 kept.captured(1).toLongLong());
        QTRY_COMPARE_WITH_TIMEOUT(m_window->findChildren<ToolWidget*>().size(), 0, 20000);
        // The unplug was an error the operator was told of, and it named what was kept.
        QCOMPARE(m_operator->messages.size(), 1);
        QVERIFY2(m_operator->messages.first().contains(kept.captured(0)), qPrintable(m_operator->messages.first()));
        m_operator->messages.clear();

        // Plugged in again: the same gauge, its memory as it was.
        m_sims.clear();
        row = plug(QStringLiteral("cable"), QStringLiteral("k1"), gauge);
        QVERIFY(row);
        QVERIFY(clickRow(row));
        QSignalSpy resumed(m_jobs.get(), &IJobManager::readResumed);
        // The progress title as the window shows it once told; the file the
        // read wrote retitles the progress window when it opens.
        auto titles = std::make_shared<QStringList>();
        TuvoApp* window = m_window.get();
        const QMetaObject::Connection watch =
            connect(m_jobs.get(), &IJobManager::readResumed, window, [titles, window](IDeviceId, qint64) {
                QTimer::singleShot(0, window, [titles, window] { *titles << window->progressForm()->title(); });
            });
        QVERIFY(runJob([this] { return pressToolButton("actionRead"); }));
        disconnect(watch);

        QVERIFY2(m_operator->messages.isEmpty(), qPrintable(m_operator->messages.join(QLatin1Char('\n'))));
        QCOMPARE(filesIn(folder, QStringLiteral("*.partial.*")), QStringList());
        const QStringList data = filesIn(folder, QStringLiteral("*.kdt"));
        QCOMPARE(data.size(), 1);
        const QString page = QString::number(nextPage);
        QCOMPARE(resumed.size(), 1);
        QCOMPARE(resumed.first().at(1).toLongLong(), nextPage);
        QCOMPARE(titles->size(), 1);
        QVERIFY2(titles->first().contains(QStringLiteral("page ") + page), qPrintable(titles->first()));
        QVERIFY2(jobLog().contains(QStringLiteral("continued from page ") + page), qPrintable(jobLog()));
        const QJsonObject record = readRecord(QDir(folder).filePath(data.first()));
        QCOMPARE(qint64(record.value(QStringLiteral("resumedFromPage")).toDouble()), nextPage);
    }

    // Esc in the progress window stops the copy as its Cancel button does;
    // what was copied is kept, and said to be, without an error.
    void escapeCancelsAndKeepsThePages()
    {
        ToolWidget* row = plug(QStringLiteral("long"),
                               QStringLiteral("k2"),
                               {QStringLiteral("--record-length"),
                                QStringLiteral("86400"),
                                QStringLiteral("--reply-delay"),
                                QStringLiteral("2")});
        QVERIFY(row);
        QVERIFY(clickRow(row));
        const QString folder = freshFolder();
        m_operator->folder = folder;
        ProgressForm* progress = m_window->progressForm();
        QVERIFY(runJob([this, progress] {
            if (!pressToolButton("actionRead"))
                return false;
            if (!QTest::qWaitFor([progress] { return progress->isVisible() && progress->value() >= 2; }, 60000))
                return false;
            // The keys go where the operator's would: to the active window.
            if (!QTest::qWaitFor([progress] { return QApplication::activeWindow() == progress; }, 5000))
                return false;
            QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
            return true;
        }));

        QVERIFY2(m_operator->messages.isEmpty(), qPrintable(m_operator->messages.join(QLatin1Char('\n'))));
        QCOMPARE(filesIn(folder, QStringLiteral("*.partial.kdt")).size(), 1);
        const QString log = jobLog();
        QVERIFY2(log.contains(QStringLiteral("Cancelled")), qPrintable(log));
        QVERIFY2(
            log.contains(QRegularExpression(QStringLiteral("kept \\d+ pages; the next read continues from page \\d+"))),
            qPrintable(log));
    }
};

QTEST_MAIN(TestFieldJob)
#include "tst_fieldjob.moc"
