/*
 * Edits the program of the selected gauges in one table: a row for each step, shared duration
 * columns on the left and a block of parameter columns for each gauge. The programs live in
 * m_rules and the cells mirror them. setCurrentSelectedDevices() builds new rules and showGauges()
 * rebuilds the table from them; an edit goes from its cell into m_rules, and the limits and values
 * that result go back to the row. After the first edit m_operatorsProgram is set, and the program
 * edited follows the selection in place of the gauges' own.
 */
#include "ui/CycloGrammaEditor.h"

#include "gauges/IToolManager.h"
#include "model/DiagLog.h"
#include "model/DiagSignature.h"
#include "model/DurationParts.h"
#include "model/IDevice.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"
#include "program/AppContext.h"
#include "ui/CheckBoxCell.h"
#include "ui/GaugeHeaderText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// May be null: code here that calls the manager checks it first.
IToolManager* tools()
{
    return appContext.toolManager();
}

QString columnTitle(const CycloColumn& column)
{
    return trUse(column.caption) + QStringLiteral(" [") + trUse(column.label) + QStringLiteral("]");
}

// "2 d 03:30:00": long programs run for days, a step's parts are hours and minutes.
QString durationText(quint64 seconds)
{
    // For example, 185400 seconds are 2 days with 12600 left, which is 3 hours and 30 minutes: "2
    // d 03:30:00".
    return CycloGrammaEditor::tr("%1 d %2:%3:%4")
        .arg(seconds / 86400)
        .arg(seconds % 86400 / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The value is set before the caller connects the box, so filling a row does not count as an edit.
// The box has no parent until setCellWidget() hands it to the table.
QSpinBox* durationSpinBox(int maximum, int value)
{
    auto* box = new QSpinBox;
    box->setRange(0, maximum);
    box->setMaximumWidth(100);
    box->setMaximumHeight(50);
    box->setValue(value);
    return box;
}

} // namespace

CycloGrammaEditor::CycloGrammaEditor(QWidget* parent)
    : QWidget(parent)
    , m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    setupUi();
    setupMenus();
    connect(m_table, &QWidget::customContextMenuRequested, this, &CycloGrammaEditor::onCustomMenuRequested);
    setupFixedPart();
    // "If started now" moves on with the clock.
    auto* minute = new QTimer(this);
    connect(minute, &QTimer::timeout, this, &CycloGrammaEditor::refreshSummary);
    minute->start(60 * 1000);
}

void CycloGrammaEditor::setupUi()
{
    setObjectName(QStringLiteral("CycloGrammaEditor"));
    resize(400, 300);
    setWindowTitle(tr("Cyclogram editor"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_verticalLayout->addWidget(m_table);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("programSummary"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setContentsMargins(6, 2, 6, 2);
    m_verticalLayout->addWidget(m_summary);

    // With this policy the table emits customContextMenuRequested(), which the constructor
    // connects to the editor's own menus. Values are changed through widgets placed in the cells,
    // so the items themselves need neither selection nor editing.
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->horizontalHeader()->setVisible(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->setHighlightSections(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CycloGrammaEditor::setupMenus()
{
    m_stepMenu = new QMenu(this);
    m_stepMenu->setObjectName(QStringLiteral("stepMenu"));
    m_insertAfter = m_stepMenu->addAction(trUse(InterfaceText::InsertRowAfterCurrent));
    m_insertBefore = m_stepMenu->addAction(trUse(InterfaceText::InsertRowBeforeCurrent));
    m_removeThis = m_stepMenu->addAction(trUse(InterfaceText::DeleteRow));
    m_emptyMenu = new QMenu(this);
    m_emptyMenu->setObjectName(QStringLiteral("emptyMenu"));
    m_insertNew = m_emptyMenu->addAction(trUse(InterfaceText::InsertNewRow));

    connect(m_insertAfter, &QAction::triggered, this, &CycloGrammaEditor::contextMenuInsertAfter);
    connect(m_insertBefore, &QAction::triggered, this, &CycloGrammaEditor::contextMenuInsertBefore);
    connect(m_removeThis, &QAction::triggered, this, &CycloGrammaEditor::contextMenuRemoveThis);
    connect(m_insertNew, &QAction::triggered, this, &CycloGrammaEditor::contextMenuInsertNew);
}

QTableWidgetItem* CycloGrammaEditor::centredItem(const QString& text) const
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

void CycloGrammaEditor::setupFixedPart()
{
    m_table->setRowCount(HeaderRows);
    m_table->setColumnCount(FixedColumns);
    m_table->setSpan(0, 0, HeaderRows, NumberColumns);
    m_table->setItem(0, 0, centredItem(QString()));
    // TitleRow serves as a row count here: rows are numbered from 0, so it equals the number of
    // rows above the titles.
    m_table->setSpan(0, DaysColumn, TitleRow, DurationColumns);
    retranslateFixedPart();
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
}

// setItem() deletes the item it replaces, so this can run again at each language change.
void CycloGrammaEditor::retranslateFixedPart()
{
    m_table->setItem(0, DaysColumn, centredItem(trUse(InterfaceText::Duration)));
    m_table->setItem(TitleRow, DaysColumn, centredItem(trUse(InterfaceText::Days)));
    m_table->setItem(TitleRow, HoursColumn, centredItem(trUse(InterfaceText::Hours)));
    m_table->setItem(TitleRow, MinutesColumn, centredItem(trUse(InterfaceText::Minutes)));
}

QMap<IDeviceId, QSharedPointer<Cyclogramma>> CycloGrammaEditor::cyclograms() const
{
    return m_rules.programs();
}

// The current gauge's program comes first, if that gauge is still among those shown;
// m_currentDevice may name one that is not. Otherwise the first gauge's is taken, and without
// gauges an empty program.
Cyclogramma CycloGrammaEditor::programToSave() const
{
    if (m_rules.contains(m_currentDevice))
        return *m_rules.program(m_currentDevice);
    const QList<IDeviceId> gauges = m_rules.gauges();
    return gauges.isEmpty() ? Cyclogramma() : *m_rules.program(gauges.first());
}

QString CycloGrammaEditor::gaugeName(IDeviceId id) const
{
    const Descriptor gauge = m_descriptors.value(id);
    return tr("%1 SN %2").arg(gauge.name, gauge.serial);
}

// Both refusals come before anything is changed, and error must not be null. The gauges stay the
// same, so their column blocks are kept and just the step rows are built again.
bool CycloGrammaEditor::applyProgram(const Cyclogramma& program, QString* error)
{
    if (m_rules.gauges().isEmpty()) {
        *error = tr("Select the gauges to program first.");
        return false;
    }
    if (program.size() > m_rules.stepLimit()) {
        *error = tr("The program has %1 steps; the selected gauges take at most %2.")
                     .arg(program.size())
                     .arg(m_rules.stepLimit());
        return false;
    }
    m_rules.applyProgram(program);
    markEdited();
    while (m_table->rowCount() > HeaderRows)
        m_table->removeRow(m_table->rowCount() - 1);
    addStepRows();
    refreshHeaders();
    refit();
    return true;
}

void CycloGrammaEditor::setTimeZone(const TimeZoneChoice& zone)
{
    m_zone = zone;
    refreshSummary();
}

void CycloGrammaEditor::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
    refreshSummary();
}

void CycloGrammaEditor::refreshSummary()
{
    QStringList lines;
    const quint64 total = m_rules.totalSeconds();
    // The programs share their durations, so one total and one end time serve all the gauges
    // listed.
    const qint64 end = m_clock() + qint64(total);
    const QString endText =
        m_zone.toDateTime(end).toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char(' ') + m_zone.label(end);
    const QList<IDeviceId> gauges = m_rules.gauges();
    // Without gauges m_rules has no program to measure, so the length is summed from the
    // remembered one.
    if (gauges.isEmpty() && m_operatorsProgram && !m_kept.isEmpty()) {
        quint64 kept = 0;
        for (int i = 0; i < m_kept.size(); ++i)
            kept += m_kept.at(i).interval.value();
        lines << tr("No gauge is selected. The program stays in the editor for the gauges you select: %n step(s), %1.",
                    "",
                    m_kept.size())
                     .arg(durationText(kept));
    }
    for (IDeviceId id : gauges) {
        const Descriptor gauge = m_descriptors.value(id);
        if (total == 0)
            lines << tr("%1 SN %2: no program").arg(gauge.name, gauge.serial);
        else
            lines << tr("%1 SN %2: program %3, ends %4 if started now")
                         .arg(gauge.name, gauge.serial, durationText(total), endText);
    }
    m_summary->setText(lines.join(QLatin1Char('\n')));
}

void CycloGrammaEditor::setCurrentDevice(IDeviceId id)
{
    m_currentDevice = id;
}

void CycloGrammaEditor::clearTable()
{
    // Removed rows take their cell widgets, and so the widgets' connections, with them.
    while (m_table->rowCount() > HeaderRows)
        m_table->removeRow(m_table->rowCount() - 1);
    while (m_table->columnCount() > FixedColumns)
        m_table->removeColumn(m_table->columnCount() - 1);
    // The recorded first columns no longer exist; addBlock() records new ones.
    m_firstColumn.clear();
}

// The program is remembered only while gauges show it: with none shown, programToSave() would give
// an empty program and overwrite the one kept. Ids that are -1, repeated or unknown to the manager
// are skipped.
void CycloGrammaEditor::setCurrentSelectedDevices(QList<IDeviceId> ids)
{
    // The operator's program outlives the selection; remembered from the
    // gauges that show it now, for the gauges that come.
    if (m_operatorsProgram && !m_rules.gauges().isEmpty())
        m_kept = programToSave();
    // Built beside m_rules and not in it, because the edited programs of gauges that stay selected
    // are still read from there.
    CycloProgramRules next(tools());
    QMap<IDeviceId, Descriptor> descriptors;
    IToolManager* manager = tools();
    // An unplugged gauge's id may come back with another gauge.
    for (auto it = m_noAnswer.begin(); it != m_noAnswer.end();) {
        if (!manager || !manager->get(*it))
            it = m_noAnswer.erase(it);
        else
            ++it;
    }
    for (IDeviceId id : qAsConst(ids)) {
        if (id == -1 || next.contains(id))
            continue;
        IDevice* device = manager ? manager->get(id) : nullptr;
        if (!device) {
            DiagLog::plain(DiagSignature::EditorSelectedDevices) << "no such tool:" << id;
            continue;
        }
        const QList<CycloColumn> columns = manager->CycloHeader(id);
        // Before any edit a gauge brings its own program. Afterwards a gauge already shown keeps
        // its edited program, and a newcomer starts empty and is given the remembered one.
        if (!m_operatorsProgram) {
            next.addGauge(id, device->cyclogramma(), columns);
        } else if (m_rules.contains(id)) {
            next.addEditedGauge(id, m_rules.program(id), columns);
        } else {
            next.addGauge(id, Cyclogramma(), columns);
            next.applyProgram(id, m_kept);
        }
        descriptors.insert(id, device->descriptor());
        // The same device passes here at each selection, and a unique connection keeps its updates
        // from arriving several times over. Updates from a gauge no longer selected end in
        // refreshHeader(), which ignores ids not in m_rules.
        connect(device, &IDevice::deviceUpdate, this, &CycloGrammaEditor::onDeviceUpdate, Qt::UniqueConnection);
    }
    showGauges(next, descriptors);
}

// The order matters: the table is cleared, then the rules are replaced, then the blocks are added,
// as the step rows need the first columns that addBlock() records.
void CycloGrammaEditor::showGauges(const CycloProgramRules& rules, const QMap<IDeviceId, Descriptor>& descriptors)
{
    clearTable();
    m_rules = rules;
    m_descriptors = descriptors;
    const QList<IDeviceId> gauges = m_rules.gauges();
    for (IDeviceId id : gauges)
        addBlock(id);

    // The operator's program has the same steps for every gauge by construction.
    if (m_operatorsProgram || m_rules.programsAgree()) {
        addStepRows();
    } else {
        // Gauges whose own programs differ cannot share step rows, so editing starts from empty
        // programs. This does not count as an edit, and the next selection reads the gauges'
        // programs again.
        m_rules.emptyPrograms();
        // The headers were made from the gauges' own programs; show what is edited now.
        refreshHeaders();
    }
    refreshSummary();
    refit();
}

// From here on setCurrentSelectedDevices() carries the program over to the gauges selected next.
void CycloGrammaEditor::markEdited()
{
    m_operatorsProgram = true;
}

// Expects no step rows in the table yet. The durations are taken from the first gauge, as the
// steps are the same for the others, and all rows are made before the parameter cells that go into
// them.
void CycloGrammaEditor::addStepRows()
{
    const QList<IDeviceId> gauges = m_rules.gauges();
    if (gauges.isEmpty())
        return;
    const Cyclogramma& first = *m_rules.program(gauges.first());
    for (int i = 0; i < first.size(); ++i)
        addStepRow(rowOfStep(i), first.at(i).interval.value());
    for (IDeviceId id : gauges) {
        for (int i = 0; i < m_rules.program(id)->size(); ++i)
            fillParamCells(id, i);
    }
}

void CycloGrammaEditor::addBlock(IDeviceId id)
{
    const int first = m_table->columnCount();
    m_firstColumn.insert(id, first);
    const QList<CycloColumn> columns = m_rules.columns(id);
    if (columns.isEmpty()) {
        DiagLog::plain(DiagSignature::EditorAddBlock) << "the driver gives no columns for tool" << id;
        return;
    }
    m_table->setColumnCount(first + columns.size());
    writeColumnTitles(id);
    m_table->setSpan(0, first, TitleRow, columns.size());
    auto* header = new QLabel;
    header->setTextFormat(Qt::RichText);
    header->setAlignment(Qt::AlignCenter);
    m_table->setCellWidget(0, first, header);
    // The label has to be in the table by now, since refreshHeader() looks it up there.
    refreshHeader(id);
}

// A column's id is its offset within the gauge's block: in a block that starts at column 4, id 2
// goes to column 6. An id beyond the table's last column is left out.
void CycloGrammaEditor::writeColumnTitles(IDeviceId id)
{
    const int first = m_firstColumn.value(id);
    for (const CycloColumn& column : m_rules.columns(id)) {
        if (first + column.id < m_table->columnCount())
            m_table->setItem(TitleRow, first + column.id, centredItem(columnTitle(column)));
    }
}

void CycloGrammaEditor::addStepRow(int row, quint32 seconds)
{
    m_table->insertRow(row);
    m_table->setSpan(row, 0, 1, NumberColumns);
    m_table->setItem(row, 0, centredItem(QString::number(stepIndexAt(row) + 1)));
    const DurationParts parts = splitDuration(seconds);
    // Hours and minutes may go past 23 and 59, so 90 minutes can be typed as such;
    // onValueChangedTime() adds the three boxes up.
    QSpinBox* days = durationSpinBox(365, int(parts.days));
    QSpinBox* hours = durationSpinBox(10000, int(parts.hours));
    QSpinBox* minutes = durationSpinBox(10000, int(parts.minutes));
    m_table->setCellWidget(row, DaysColumn, days);
    m_table->setCellWidget(row, HoursColumn, hours);
    m_table->setCellWidget(row, MinutesColumn, minutes);
    // The connection passes the box and not its row, because inserting and removing steps moves
    // the rows.
    for (QSpinBox* box : {days, hours, minutes}) {
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this, box](int value) {
            onValueChangedTime(box, value);
        });
    }
}

void CycloGrammaEditor::fillParamCells(IDeviceId id, int stepIndex)
{
    const int row = rowOfStep(stepIndex);
    const int first = m_firstColumn.value(id);
    const QMap<int, ParamRule> rules = m_rules.prepareStep(id, stepIndex);
    const CycloStep& step = m_rules.program(id)->at(stepIndex);
    for (const CycloColumn& column : m_rules.columns(id)) {
        const int value = step.params.value(column.id).value();
        const ParamRule rule = rules.value(column.id);
        QWidget* cell = nullptr;
        switch (column.kind) {
        case CycloColumn::OnOff: {
            auto* box = new CheckBoxCell;
            box->checkBox()->setChecked(value != 0);
            connect(box->checkBox(), &QCheckBox::stateChanged, this, [this, box](int state) {
                onStateChangedParam(box, state);
            });
            cell = box;
            break;
        }
        case CycloColumn::Numeric: {
            auto* box = new QSpinBox;
            box->setMaximumWidth(200);
            box->setMaximumHeight(50);
            // The range has to come before the value: a new spin box ends at 99, and a stored 250
            // would be cut to that.
            box->setRange(rule.minimum, rule.maximum);
            box->setSingleStep(rule.step);
            box->setValue(value);
            connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this, box](int entered) {
                onValueChangedParam(box, entered);
            });
            cell = box;
            break;
        }
        case CycloColumn::OnOffAlt: {
            auto* box = new QComboBox;
            box->addItems(column.texts);
            box->setCurrentIndex(value);
            connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, box](int index) {
                onCurrentIndexChangedParam(box, index);
            });
            cell = box;
            break;
        }
        // A column of another kind gets no widget; showRules() skips such cells.
        default:
            continue;
        }
        cell->setEnabled(rule.enabled);
        m_table->setCellWidget(row, first + column.id, cell);
    }
}

// The device is looked up each time because it may have been unplugged; the header then keeps its
// last text. Power and flash use are worked out for the program being edited, not for the one in
// the gauge.
void CycloGrammaEditor::refreshHeader(IDeviceId id)
{
    if (!m_rules.contains(id))
        return;
    auto* header = qobject_cast<QLabel*>(m_table->cellWidget(0, m_firstColumn.value(id)));
    IDevice* device = tools() ? static_cast<const IToolManager*>(tools())->get(id) : nullptr;
    if (!header || !device)
        return;
    const Cyclogramma& program = *m_rules.program(id);
    header->setText(gaugeHeaderText(m_descriptors.value(id),
                                    device->workState(),
                                    device->powerConsumption(program),
                                    device->flashUsage(program),
                                    m_noAnswer.contains(id)));
}

void CycloGrammaEditor::refreshHeaders()
{
    const QList<IDeviceId> gauges = m_rules.gauges();
    for (IDeviceId id : gauges)
        refreshHeader(id);
    refreshSummary();
}

void CycloGrammaEditor::onDeviceUpdate(IDeviceId id)
{
    // A job's report comes after the device's last update of the job, so an
    // update now is the gauge answering again.
    m_noAnswer.remove(id);
    refreshHeader(id);
}

// The mark stays until the gauge's next update, or until a selection finds the gauge gone.
void CycloGrammaEditor::showNoAnswer(IDeviceId id)
{
    m_noAnswer.insert(id);
    refreshHeader(id);
}

void CycloGrammaEditor::refit()
{
    m_table->setEnabled(false);
    m_table->hide();
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    m_table->show();
    m_table->setEnabled(true);
}

// Finds the cell by its widget, as rows move. It gives -1 when the widget is not within these
// columns, which storeParam() uses to tell whose block was edited.
int CycloGrammaEditor::rowOfCell(const QWidget* cell, int firstColumn, int lastColumn) const
{
    for (int row = HeaderRows; row < m_table->rowCount(); ++row) {
        for (int column = firstColumn; column <= lastColumn && column < m_table->columnCount(); ++column) {
            if (m_table->cellWidget(row, column) == cell)
                return row;
        }
    }
    return -1;
}

// The value signalled is not used: the duration needs all three boxes, and they are read afresh.
void CycloGrammaEditor::onValueChangedTime(QWidget* cell, int)
{
    const int row = rowOfCell(cell, DaysColumn, MinutesColumn);
    if (row < 0)
        return;
    const auto value = [this, row](int column) {
        const auto* box = qobject_cast<const QSpinBox*>(m_table->cellWidget(row, column));
        return box ? quint32(box->value()) : 0u;
    };
    // For example, 1 day, 2 hours and 30 minutes give 86400 + 7200 + 1800 = 95400 seconds. With
    // the three boxes at their largest the sum is 68136000, well within 32 bits.
    const quint32 seconds = value(DaysColumn) * 86400u + value(HoursColumn) * 3600u + value(MinutesColumn) * 60u;
    m_rules.setDuration(stepIndexAt(row), seconds);
    markEdited();
    refreshHeaders();
}

void CycloGrammaEditor::storeParam(QWidget* cell, int value)
{
    // A gauge's cells sit in its own block of columns, in column-id order.
    const QList<IDeviceId> gauges = m_rules.gauges();
    for (IDeviceId id : gauges) {
        const int first = m_firstColumn.value(id);
        const QList<CycloColumn> columns = m_rules.columns(id);
        // A block of 3 columns that starts at column 4 is searched from 4 to 6; -1 means the cell
        // belongs to another gauge.
        const int row = rowOfCell(cell, first, first + columns.size() - 1);
        if (row < 0)
            continue;
        if (stepIndexAt(row) >= m_rules.program(id)->size())
            return;
        int paramId = -1;
        // The numbers now in the row's spin boxes. setParam() gets them by pointer and may change
        // them, and showRules() then puts them back into the boxes.
        QMap<int, int> shown;
        for (const CycloColumn& column : columns) {
            QWidget* shownCell = m_table->cellWidget(row, first + column.id);
            if (shownCell == cell)
                paramId = column.id;
            auto* box = qobject_cast<QSpinBox*>(shownCell);
            if (box && column.kind == CycloColumn::Numeric)
                shown.insert(column.id, box->value());
        }
        const QMap<int, ParamRule> rules = m_rules.setParam(id, stepIndexAt(row), paramId, value, &shown);
        markEdited();
        showRules(id, row, rules, shown);
        refreshHeader(id);
        return;
    }
}

// Brings a row in line with the rules after an edit. Spin boxes get their new limits and values;
// check boxes and lists are just enabled or greyed, and a parameter without a rule is greyed.
void CycloGrammaEditor::showRules(IDeviceId id, int row, const QMap<int, ParamRule>& rules, const QMap<int, int>& shown)
{
    const int first = m_firstColumn.value(id);
    for (const CycloColumn& column : m_rules.columns(id)) {
        QWidget* cell = m_table->cellWidget(row, first + column.id);
        if (!cell)
            continue;
        const auto found = rules.constFind(column.id);
        const bool hasRule = found != rules.constEnd();
        auto* box = qobject_cast<QSpinBox*>(cell);
        if (box && shown.contains(column.id) && hasRule) {
            // Without the blocker, setRange() and setValue() would emit valueChanged() and lead
            // back into storeParam() while it is still at work.
            const QSignalBlocker blocker(box);
            box->setRange(found->minimum, found->maximum);
            box->setSingleStep(found->step);
            box->setValue(shown.value(column.id));
        }
        cell->setEnabled(hasRule && found->enabled);
    }
}

void CycloGrammaEditor::onValueChangedParam(QWidget* cell, int i)
{
    storeParam(cell, i);
}

void CycloGrammaEditor::onStateChangedParam(QWidget* cell, int state)
{
    // Qt::Checked is 2, so the state is turned into 0 or 1 before it is stored.
    storeParam(cell, state == Qt::Unchecked ? 0 : 1);
}

void CycloGrammaEditor::onCurrentIndexChangedParam(QWidget* cell, int state)
{
    storeParam(cell, state);
}

void CycloGrammaEditor::onCustomMenuRequested(QPoint pos)
{
    // Without a gauge there is nothing to insert into, so no menu at all.
    if (m_rules.gauges().isEmpty())
        return;
    const QPoint global = m_table->viewport()->mapToGlobal(pos);
    if (m_rules.stepCount() == 0) {
        m_emptyMenu->popup(global);
        return;
    }
    // Forgotten first, so that a click outside the steps leaves no earlier row as the target.
    m_clickedColumn = -1;
    m_clickedRow = -1;
    const QTableWidgetItem* item = m_table->itemAt(pos);
    if (!item)
        return;
    m_clickedColumn = item->column();
    // The step menu opens on the column of step numbers alone.
    if (m_clickedColumn != 0)
        return;
    m_clickedRow = item->row();
    if (m_clickedRow < HeaderRows)
        return;
    const bool room = m_rules.canInsert();
    m_insertAfter->setEnabled(room);
    m_insertBefore->setEnabled(room);
    m_stepMenu->popup(global);
}

// Takes indexes from 0 to the number of steps, the last of which appends. m_rules gets the step
// first, because the new row's parameter cells are read from it, and each gauge's block is then
// filled in.
void CycloGrammaEditor::insertStep(int stepIndex)
{
    if (m_rules.gauges().isEmpty() || stepIndex < 0 || stepIndex > m_rules.stepCount())
        return;
    // The menu already greys these out at the limit; a direct call must not pass it either.
    if (!m_rules.insertStep(stepIndex)) {
        DiagLog::plain(DiagSignature::EditorInsertStep) << "step limit reached:" << m_rules.stepLimit();
        return;
    }
    markEdited();
    addStepRow(rowOfStep(stepIndex), CycloProgramRules::NewStepSeconds);
    const QList<IDeviceId> gauges = m_rules.gauges();
    for (IDeviceId id : gauges)
        fillParamCells(id, stepIndex);
    // The steps below have moved down by one row and still show their old numbers.
    renumber();
    refreshHeaders();
    refit();
}

void CycloGrammaEditor::renumber()
{
    for (int row = HeaderRows; row < m_table->rowCount(); ++row) {
        if (QTableWidgetItem* item = m_table->item(row, 0))
            item->setText(QString::number(stepIndexAt(row) + 1));
    }
}

void CycloGrammaEditor::contextMenuInsertAfter(bool)
{
    DiagLog::plain(DiagSignature::EditorInsertAfter) << " " << m_clickedColumn << " " << m_clickedRow;
    // The row was noted when the menu opened, so it is checked against the table as it is now.
    if (m_clickedRow < HeaderRows || m_clickedRow >= m_table->rowCount())
        return;
    insertStep(stepIndexAt(m_clickedRow) + 1);
}

void CycloGrammaEditor::contextMenuInsertBefore(bool)
{
    DiagLog::plain(DiagSignature::EditorInsertBefore) << " " << m_clickedColumn << " " << m_clickedRow;
    if (m_clickedRow < HeaderRows || m_clickedRow >= m_table->rowCount())
        return;
    insertStep(stepIndexAt(m_clickedRow));
}

void CycloGrammaEditor::contextMenuRemoveThis(bool)
{
    DiagLog::plain(DiagSignature::EditorRemoveThis) << " " << m_clickedColumn << " " << m_clickedRow;
    if (!m_rules.canRemove()) {
        DiagLog::plain(DiagSignature::EditorRemoveThis) << " нет строк для удаления";
        return;
    }
    if (m_clickedRow < HeaderRows || m_clickedRow >= m_table->rowCount())
        return;
    // The row goes only after the rules have dropped the step, so a refusal leaves both as they
    // were.
    if (!m_rules.removeStep(stepIndexAt(m_clickedRow)))
        return;
    markEdited();
    m_table->removeRow(m_clickedRow);
    // The number would now point at the step that moved up into this row.
    m_clickedRow = -1;
    renumber();
    refreshHeaders();
}

void CycloGrammaEditor::contextMenuInsertNew(bool)
{
    DiagLog::plain(DiagSignature::EditorInsertNew);
    // This action belongs to the menu shown when there are no steps, where 0 is the one valid
    // index.
    insertStep(0);
}

void CycloGrammaEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Cyclogram editor"));
        retranslateFixedPart();
        IToolManager* manager = tools();
        const QList<IDeviceId> gauges = m_rules.gauges();
        for (IDeviceId id : gauges) {
            // The columns are replaced before writeColumnTitles() reads them, so that the titles
            // come from the driver's new answer. The step rows and their values are left alone.
            if (manager)
                m_rules.setColumns(id, manager->CycloHeader(id));
            writeColumnTitles(id);
            refreshHeader(id);
        }
        m_insertAfter->setText(trUse(InterfaceText::InsertRowAfterCurrent));
        m_insertBefore->setText(trUse(InterfaceText::InsertRowBeforeCurrent));
        m_removeThis->setText(trUse(InterfaceText::DeleteRow));
        m_insertNew->setText(trUse(InterfaceText::InsertNewRow));
        refreshSummary();
        // The columns were fitted to the old language's titles; longer ones would be cut.
        refit();
    }
    QWidget::changeEvent(event);
}
