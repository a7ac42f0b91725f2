/*
 * Checks the list of connected gauges, its row widgets and the identity window against fake gauges
 * that the tests change directly. A gauge is first added to the installed tools and then announced
 * to the list by id, since the list looks the id up there. After that, changes reach the widgets
 * through emitted signals, direct calls or a language-change event, and the tests read the labels
 * and fields back by object name. Each test gets a new set of tools, so ids can be reused freely
 * between tests.
 */
#include "program/AppContext.h"
#include "tests/FakeGauges.h"
#include "ui/ToolInfoDlg.h"
#include "ui/ToolList.h"
#include "ui/ToolWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The tool list, its rows and the identity window, over gauges held in memory.
class TestToolList : public QObject
{
    Q_OBJECT

private:
    // Must hold a gauge before a list or a row is asked to show its id; an id without a gauge here
    // is refused by the list.
    std::unique_ptr<InstalledTools> m_tools;

    static QListWidget* listOf(ToolList& list) { return list.findChild<QListWidget*>(QStringLiteral("widgetList")); }

    // Finds the row by the id its widget reports and not by its position, which depends on the
    // order of finding. Items that carry no ToolWidget are passed over, and null means that the id
    // has no row.
    static ToolWidget* rowOf(ToolList& list, IDeviceId id)
    {
        QListWidget* widgets = listOf(list);
        for (int row = 0; row < widgets->count(); ++row) {
            auto* widget = qobject_cast<ToolWidget*>(widgets->itemWidget(widgets->item(row)));
            if (widget && widget->id() == id)
                return widget;
        }
        return nullptr;
    }

    // Clicks in the middle of the row with that id, as a user would. The event goes to the
    // viewport because an item view takes its mouse input there and visualItemRect() is given in
    // the viewport's coordinates. The row has to be laid out within the visible area for the click
    // to land on it.
    static void click(QListWidget* widgets, IDeviceId id, Qt::KeyboardModifiers modifiers)
    {
        for (int row = 0; row < widgets->count(); ++row) {
            QListWidgetItem* item = widgets->item(row);
            auto* widget = qobject_cast<ToolWidget*>(widgets->itemWidget(item));
            if (widget && widget->id() == id) {
                QTest::mouseClick(
                    widgets->viewport(), Qt::LeftButton, modifiers, widgets->visualItemRect(item).center());
                return;
            }
        }
        QFAIL("no row for that id");
    }

private slots:
    void init() { m_tools = std::make_unique<InstalledTools>(); }
    // Runs after the test's local lists and rows are gone, so no widget is left looking at a
    // removed set of tools.
    void cleanup() { m_tools.reset(); }

    void selectionIsSortedWhateverTheClickOrder_data()
    {
        // Gauge ids in the order they are clicked. The first two rows are out of order; the third
        // is the plain case.
        QTest::addColumn<QList<int>>("clicks");
        QTest::newRow("3, 1, 2") << QList<int>{3, 1, 2};
        QTest::newRow("2, 3, 1") << QList<int>{2, 3, 1};
        QTest::newRow("1, 2, 3") << QList<int>{1, 2, 3};
    }

    void selectionIsSortedWhateverTheClickOrder()
    {
        QFETCH(QList<int>, clicks);
        // Rows in the order the gauges were found, which is not the id order.
        for (IDeviceId id : {3, 1, 2})
            m_tools->add(id, QStringLiteral("Tuvo-K1"), quint32(100 + id));
        ToolList list(nullptr);
        // A shown list of this size has room for the three rows, which gives each one a real
        // rectangle to click.
        list.resize(400, 400);
        list.show();
        for (IDeviceId id : {3, 1, 2})
            list.onDeviceFound(id);
        // Adding rows selects nothing by itself, so the selection below comes from the clicks
        // alone.
        QVERIFY(!list.hasSelection());

        QSignalSpy selection(&list, &ToolList::currentSelectedDevice);
        // A plain click selects a single row, and the Ctrl clicks then add to it. With clicks 3,
        // 1, 2 the selection grows from one gauge to three.
        click(listOf(list), clicks.at(0), Qt::NoModifier);
        click(listOf(list), clicks.at(1), Qt::ControlModifier);
        click(listOf(list), clicks.at(2), Qt::ControlModifier);

        QVERIFY(list.hasSelection());
        QVERIFY(!selection.isEmpty());
        // Earlier signals carry the partial selections, so the last one is compared. It has to
        // agree with selectedDevices(): both give 1, 2, 3 by id, although the rows stand as 3, 1,
        // 2.
        QCOMPARE(selection.last().first().value<QList<IDeviceId>>(), (QList<IDeviceId>{1, 2, 3}));
        QCOMPARE(list.selectedDevices(), (QList<IDeviceId>{1, 2, 3}));
    }

    // Every refusal must leave the list as it was and write its own log line. ignoreMessage()
    // fails the test if the message does not come, so it checks the log as well as keeping the
    // output quiet. The expected texts start with the function's signature and must match exactly,
    // so a renamed method or a changed parameter type needs a change here too.
    void duplicateUnknownAndUnlistedIdsAreRefused()
    {
        m_tools->add(4, QStringLiteral("Tuvo-K2"), 2042);
        ToolList list(nullptr);
        list.onDeviceFound(4);
        QTest::ignoreMessage(QtInfoMsg,
                             "void ToolList::onDeviceFound(IDeviceId) уже добавлен в список, нельзя повторно добавить");
        list.onDeviceFound(4);
        QCOMPARE(listOf(list)->count(), 1);

        QTest::ignoreMessage(QtInfoMsg, "void ToolList::append(IDeviceId) неправильный id");
        // A negative id is turned down as malformed, with a message of its own, unlike id 7 below,
        // which is well formed but belongs to no installed gauge.
        list.onDeviceFound(-1);
        QTest::ignoreMessage(QtInfoMsg, "void ToolList::append(IDeviceId) нет такого прибора:  7");
        list.onDeviceFound(7);
        QTest::ignoreMessage(QtInfoMsg, "void ToolList::onDeviceRemove(IDeviceId) нет в спискеб невозможно удалить");
        // Removing an id that has no row is logged and leaves gauge 4 in place.
        list.onDeviceRemove(7);
        QCOMPARE(listOf(list)->count(), 1);

        list.onDeviceRemove(4);
        QCOMPARE(listOf(list)->count(), 0);
        // Found again after it was removed: listed once more.
        list.onDeviceFound(4);
        QCOMPARE(listOf(list)->count(), 1);
    }

    void removingASelectedRowAnnouncesTheRest()
    {
        for (IDeviceId id : {0, 1})
            m_tools->add(id, QStringLiteral("Tuvo-K1"), quint32(id));
        ToolList list(nullptr);
        list.onDeviceFound(0);
        list.onDeviceFound(1);
        listOf(list)->selectAll();
        // Created after selectAll(), so it records just what the removal announces and not the
        // selection of both rows.
        QSignalSpy selection(&list, &ToolList::currentSelectedDevice);
        list.onDeviceRemove(0);
        // Row 0 was selected when it went, so the selection shrinks from {0, 1} to {1}. Listeners
        // must be told, or they would go on working with a gauge that has left the list.
        QCOMPARE(list.selectedDevices(), QList<IDeviceId>{1});
        QVERIFY(!selection.isEmpty());
        QCOMPARE(selection.last().first().value<QList<IDeviceId>>(), QList<IDeviceId>{1});
    }

    // A gauge port the user may not open is a row that cannot be selected,
    // with the reason and the fix as its tool tip; a new list replaces it.
    void blockedPortsAreRowsThatCannotBeSelected()
    {
        m_tools->add(0, QStringLiteral("Tuvo-K1"), 1701);
        ToolList list(nullptr);
        list.onDeviceFound(0);
        // Each entry pairs a port with the reason it is blocked and the remedy. Both texts have to
        // turn up in the row's tool tip.
        list.setBlockedPorts(
            {{QStringLiteral("/dev/ttyACM1"),
              {QStringLiteral("permission denied on /dev/ttyACM1"), QStringLiteral("install the udev rule")}}});
        QListWidget* rows = listOf(list);
        QCOMPARE(rows->count(), 2);
        // The blocked port comes after the gauge's row, and its text shows the device name without
        // the /dev/ folder.
        QListWidgetItem* blocked = rows->item(1);
        QCOMPARE(blocked->text(), QStringLiteral("ttyACM1: cannot be opened"));
        QCOMPARE(blocked->flags(), Qt::NoItemFlags);
        QVERIFY(blocked->toolTip().contains(QStringLiteral("permission denied on /dev/ttyACM1")));
        QVERIFY(blocked->toolTip().contains(QStringLiteral("install the udev rule")));
        // With no item flags set, even selecting everything passes the blocked row by, so its port
        // cannot end up among the selected gauge ids.
        rows->selectAll();
        QCOMPARE(list.selectedDevices(), QList<IDeviceId>{0});

        // An empty list takes the blocked row away and leaves the gauge's own row alone.
        list.setBlockedPorts({});
        QCOMPARE(rows->count(), 1);
    }

    void stateLineFollowsTheGauge_data()
    {
        // The state number as the gauge reports it: 0 is ready, 1 is working and 2 is an error,
        // each with its own colour.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("ready") << 0 << "<b><font color=blue> [status Ready] </font></b>";
        QTest::newRow("work") << 1 << "<b><font color=green> [status Work] </font></b>";
        QTest::newRow("error") << 2 << "<b><font color=red> [status Error] </font></b>";
    }

    void stateLineFollowsTheGauge()
    {
        QFETCH(int, state);
        QFETCH(QString, line);
        FakeGauge* gauge = m_tools->add(5, QStringLiteral("Tuvo-K1"), 42);
        ToolWidget row(5, nullptr);
        auto* status = row.findChild<QLabel*>(QStringLiteral("status"));
        // The row reads the gauge while it is being built, so it shows a state before any signal
        // has come.
        QCOMPARE(status->text(), QStringLiteral("<b><font color=blue> [status Ready] </font></b>"));
        // The state is a plain field of the fake and setting it tells nobody; the row follows once
        // deviceUpdate is emitted.
        gauge->state = state;
        emit gauge->deviceUpdate(5);
        QCOMPARE(status->text(), line);
    }

    // How a failure reaches a row: through the list, from a job report that
    // names the gauge as not answering. A device's time-out says too little:
    // a sequence that ran out of re-sends ends with timeOut and then
    // deviceUpdate in one go, and so does a copy the operator cancelled; a
    // request refused while the gauge is busy ends with timeOut alone.
    void rowSaysWhenTheGaugeDoesNotAnswer_data()
    {
        // Selects the branch below that plays the failure; the second column says whether the row
        // may then show it.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("shown");
        QTest::newRow("job report") << "report" << true;
        QTest::newRow("ended sequence, or cancelled copy") << "sequence" << false;
        QTest::newRow("request refused while busy") << "refused" << false;
    }

    void rowSaysWhenTheGaugeDoesNotAnswer()
    {
        QFETCH(QString, failure);
        QFETCH(bool, shown);
        const QString ready = QStringLiteral("<b><font color=blue> [status Ready] </font></b>");
        const QString noAnswer = QStringLiteral("<b><font color=red> [status No answer] </font></b>");
        FakeGauge* gauge = m_tools->add(5, QStringLiteral("Tuvo-K1"), 42);
        ToolList list(nullptr);
        list.onDeviceFound(5);
        ToolWidget* row = rowOf(list, 5);
        auto* status = row->findChild<QLabel*>(QStringLiteral("status"));
        QCOMPARE(status->text(), ready);

        if (failure == QLatin1String("sequence")) {
            // Both signals are sent back to back, with no event handling in between, as at the
            // real end of a sequence. The row must stay at Ready.
            emit gauge->timeOut(gauge->port);
            emit gauge->deviceUpdate(5);
        } else if (failure == QLatin1String("refused")) {
            emit gauge->timeOut(gauge->port);
        } else {
            list.showNoAnswer(5);
        }
        const QString expected = shown ? noAnswer : ready;
        QCOMPARE(status->text(), expected);
        QCOMPARE(row->showsNoAnswer(), shown);
        // Lets any queued update run. A line that was right at first but overwritten by a late
        // event would be caught by the second comparison.
        QCoreApplication::processEvents();
        QCOMPARE(status->text(), expected);
        // A language change redraws the line, and keeps what it says.
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers at once, so the redrawn text can be read on the next line. The row
        // must remember that there was no answer, because the gauge's own state still says ready.
        QCoreApplication::sendEvent(row, &change);
        QCOMPARE(status->text(), expected);

        // Its next sequence is answered.
        gauge->state = 1;
        // An update is what ends the no-answer mark: the row goes back to the gauge's state, now
        // 1, and the flag is cleared with it.
        emit gauge->deviceUpdate(5);
        QCOMPARE(status->text(), QStringLiteral("<b><font color=green> [status Work] </font></b>"));
        QVERIFY(!row->showsNoAnswer());
    }

    void noAnswerForAGaugeWithoutARowIsLogged()
    {
        ToolList list(nullptr);
        // The pattern ties the message to the method and the id, and leaves the wording between
        // them free.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("showNoAnswer.*no row for tool 9")));
        list.showNoAnswer(9);
    }

    void serialShowsItsNumberAfterALanguageChange_data()
    {
        QTest::addColumn<quint32>("number");
        QTest::addColumn<QString>("shown");
        // The number is padded with zeros to five digits: 42 becomes #00042, while 12345 fits
        // exactly. Five is a minimum width, so 123456 keeps all six digits.
        QTest::newRow("padded") << 42u << "#00042";
        QTest::newRow("five digits") << 12345u << "#12345";
        QTest::newRow("six digits not cut") << 123456u << "#123456";
        // Zero stands for no numeric serial, so the text serial stays and #00000 is not shown.
        QTest::newRow("no numeric serial keeps its text") << 0u << "text-serial";
    }

    void serialShowsItsNumberAfterALanguageChange()
    {
        QFETCH(quint32, number);
        QFETCH(QString, shown);
        FakeGauge* gauge = m_tools->add(6, QStringLiteral("Tuvo-K2"), number);
        // Set before the row is built, because the row takes its texts from the gauge in its
        // constructor.
        gauge->info.serial = QStringLiteral("text-serial");
        ToolWidget row(6, nullptr);
        auto* sn = row.findChild<QLineEdit*>(QStringLiteral("sn"));
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Tuvo-K2"));
        QCOMPARE(row.findChild<QLineEdit*>(QStringLiteral("toolInterface"))->text(), QStringLiteral("/dev/ttyFAKE6"));
        // A new row shows the text serial even where the gauge has a number; the numeric form
        // appears after the language change below. The name has to survive that redraw unchanged.
        QCOMPARE(sn->text(), QStringLiteral("text-serial"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&row, &change);
        QCOMPARE(sn->text(), shown);
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Tuvo-K2"));
    }

    void infoWindowShowsVersionsAndKeepsAGoneGauge()
    {
        FakeGauge* gauge = m_tools->add(8, QStringLiteral("Tuvo-K1"), 1701);
        gauge->info.hard_version = {1, 0, 0, 7};
        gauge->info.soft_version = {1, 2, 0, 15};
        ToolInfoDlg info(nullptr);
        // -1 means that no gauge has been set yet. It cannot be mistaken for a gauge, as ids start
        // at 0.
        QCOMPARE(info.deviceId(), -1);
        QVERIFY(info.windowFlags().testFlag(Qt::FramelessWindowHint));
        info.setDevice(8);
        // Reads a field by its object name, so every name passed in must exist in the window.
        const auto field = [&info](const char* name) {
            return info.findChild<QLineEdit*>(QLatin1String(name))->text();
        };
        QCOMPARE(field("nameField"), QStringLiteral("Tuvo-K1"));
        QCOMPARE(field("serialField"), QStringLiteral("1701"));
        // The four parts of a version are joined by dots in the order they are stored, so {1, 0,
        // 0, 7} reads 1.0.0.7.
        QCOMPARE(field("hardField"), QStringLiteral("1.0.0.7"));
        QCOMPARE(field("softField"), QStringLiteral("1.2.0.15"));

        // The gauge disappears while its window is open. refresh() then finds nothing for id 8 and
        // must keep the last texts, not blank them.
        m_tools->gauges.remove(8);
        info.refresh();
        QCOMPARE(field("nameField"), QStringLiteral("Tuvo-K1"));
        QCOMPARE(field("hardField"), QStringLiteral("1.0.0.7"));
    }
};

// Widgets and mouse events need a full application object, which this main function creates.
QTEST_MAIN(TestToolList)
#include "tst_toollist.moc"
