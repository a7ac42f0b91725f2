#include "export/LasWriter.h"
#include "model/DataLog.h"
#include "tests/ExportTargets.h"
#include "ui/ExportBSPDialog.h"
#include "ui/ExportTabDialog.h"
#include "ui/LasDialog.h"
#include "ui/LogSource.h"
#include "ui/UserDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Answers the wizard's question in place of the operator and counts it.
class AnsweringDialogs : public UserDialogs
{
public:
    explicit AnsweringDialogs(bool yes)
        : m_yes(yes)
    {
    }
    bool questionYes(QWidget*, const QString&, const QString& text) override
    {
        questions << text;
        return m_yes;
    }
    QStringList questions;

private:
    bool m_yes;
};

// The three export wizards as the operator uses them: fill in, Create, and
// either the file is there and the wizard closed, or it says why not.
class TestExportDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QSharedPointer<IDataLog> smallLog()
    {
        auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
        auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
        auto* temperature = new LogChannel(QStringLiteral("Temperature"), QStringLiteral("C"));
        temperature->precision = 5;
        temperature->visible = true;
        auto* pressure = new LogChannel(QStringLiteral("Pressure"), QStringLiteral("MPa"));
        pressure->precision = 3;
        pressure->visible = true;
        for (int i = 0; i < 3; ++i) {
            time->append(1700000000 + 10 * i);
            temperature->append(20.5 + i);
            pressure->append(12.345678 + i);
        }
        log->addChannel(0, time);
        log->addChannel(1, temperature);
        log->addChannel(2, pressure);
        return log;
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // The LAS wizard remembers the well data in the settings: the test's own.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    }

    void init() { QSettings().clear(); }

    void lasWizardWritesTheWellTableAndCloses()
    {
        LogSource source{m_dir.filePath(QStringLiteral("well.data.kdt")), smallLog()};
        LasDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("LAS files wizard"));
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("flag_split_cyclo"))->isHidden());
        QCOMPARE(dialog.table()->rowCount(), 9);
        QVERIFY(!(dialog.table()->item(0, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(dialog.table()->item(0, 1)->flags() & Qt::ItemIsEditable);
        dialog.table()->item(1, 1)->setText(QStringLiteral("Well 42"));
        dialog.setSource(&source);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("createbutton")), Qt::LeftButton);

        // Named after the whole name up to the last suffix.
        const QString expected = m_dir.filePath(QStringLiteral("well.data.LAS"));
        QCOMPARE(dialog.writtenFile(), expected);
        QVERIFY(!dialog.isVisible());
        const QByteArray text = contents(expected);
        QVERIFY(text.startsWith("~VERSION INFORMATION\r\n"));
        QVERIFY(text.contains("Well 42"));
        QVERIFY(text.contains("STOP.sec"));
    }

    // What was written at the last Create is offered again; a wizard left
    // with Cancel changes nothing; the first run offers the placeholders.
    void lasWizardOffersTheWellDataWrittenLast()
    {
        LogSource source{m_dir.filePath(QStringLiteral("remembered.kdt")), smallLog()};
        const QVector<LasRow> placeholders = LasWriter::defaultWellRows();
        {
            LasDialog first;
            for (int row = 0; row < placeholders.size(); ++row)
                QCOMPARE(first.table()->item(row, 1)->text(), placeholders.at(row).value);
            first.table()->item(1, 1)->setText(QStringLiteral("Well 42"));
            first.table()->item(2, 1)->setText(QStringLiteral("Romashkino"));
            first.setSource(&source);
            first.show();
            QTest::mouseClick(first.findChild<QPushButton*>(QStringLiteral("createbutton")), Qt::LeftButton);
            QVERIFY(!first.writtenFile().isEmpty());
        }
        {
            LasDialog cancelled;
            QCOMPARE(cancelled.table()->item(1, 1)->text(), QStringLiteral("Well 42"));
            cancelled.table()->item(1, 1)->setText(QStringLiteral("Well 43"));
            cancelled.show();
            QTest::mouseClick(cancelled.findChild<QPushButton*>(QStringLiteral("cancelbutton")), Qt::LeftButton);
        }
        LasDialog again;
        QCOMPARE(again.table()->item(0, 1)->text(), placeholders.at(0).value);
        QCOMPARE(again.table()->item(1, 1)->text(), QStringLiteral("Well 42"));
        QCOMPARE(again.table()->item(2, 1)->text(), QStringLiteral("Romashkino"));
    }

    void tabWizardUsesTheChosenUnit()
    {
        LogSource source{m_dir.filePath(QStringLiteral("job.kdt")), smallLog()};
        ExportTabDialog dialog;
        QCOMPARE(dialog.unitBox()->count(), 4);
        QCOMPARE(dialog.unitBox()->currentText(), QStringLiteral("MPa"));
        dialog.unitBox()->setCurrentIndex(2);
        dialog.setSource(&source);
        dialog.onCreateClicked();
        QCOMPARE(dialog.writtenFile(), m_dir.filePath(QStringLiteral("job.tab")));
        const QByteArray text = contents(dialog.writtenFile());
        QVERIFY(text.contains(" (BarA)"));
        QVERIFY(text.contains("123.4568"));
    }

    void bspWizardWritesItsFile()
    {
        LogSource source{m_dir.filePath(QStringLiteral("job2.kdt")), smallLog()};
        ExportBSPDialog dialog;
        dialog.setSource(&source);
        dialog.onCreateClicked();
        QCOMPARE(dialog.writtenFile(), m_dir.filePath(QStringLiteral("job2.bsp")));
        QVERIFY(contents(dialog.writtenFile()).contains("12345.68"));
    }

    void aFileThatCannotBeWrittenIsShownNotSwallowed()
    {
        LogSource source{QStringLiteral("/proc/no-such-folder/data.kdt"), smallLog()};
        std::unique_ptr<ExportDialogBase> dialogs[] = {
            std::make_unique<LasDialog>(), std::make_unique<ExportTabDialog>(), std::make_unique<ExportBSPDialog>()};
        for (auto& dialog : dialogs) {
            dialog->setSource(&source);
            dialog->show();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("createbutton")), Qt::LeftButton);
            QVERIFY(dialog->writtenFile().isEmpty());
            QVERIFY(dialog->isVisible());
            auto* line = dialog->findChild<QLabel*>(QStringLiteral("errorLine"));
            QVERIFY(line && line->isVisible());
            QVERIFY2(line->text().contains(QStringLiteral("/proc/no-such-folder/data.")), qPrintable(line->text()));
        }
    }

    void whatIsAtTheTargetDecides_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");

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
        QVERIFY(placeAtTarget(target, path, victim));

        LogSource source{dir.filePath(QStringLiteral("job.kdt")), smallLog()};
        AnsweringDialogs dialogs(yes);
        ExportBSPDialog dialog;
        dialog.setUserDialogs(&dialogs);
        dialog.setSource(&source);
        dialog.show();
        dialog.onCreateClicked();

        QCOMPARE(dialogs.questions.size(), asked ? 1 : 0);
        QCOMPARE(dialog.writtenFile(), written ? path : QString());
        QCOMPARE(dialog.isVisible(), !written);
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), target == QLatin1String("link"));
        QCOMPARE(contents(victim), QByteArray("kept\n"));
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
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.lastError().isEmpty());
    }
};

QTEST_MAIN(TestExportDialogs)
#include "tst_exportdialogs.moc"
