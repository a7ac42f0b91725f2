#include "ui/CycloGrammaEditor.h"

#include "program/AppContext.h"
#include "ui/CheckBoxCell.h"
#include "model/DiagLog.h"
#include "model/DurationParts.h"
#include "ui/GaugeHeaderText.h"
#include "model/IDevice.h"
#include "gauges/IToolManager.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

IToolManager* tools()
{
    return appContext.toolManager();
}

QString columnTitle(const CycloColumn& column)
{
    return trUse(column.caption) + QStringLiteral(" [") + trUse(column.label) + QStringLiteral("]");
}

QSpinBox* durationSpinBox(int maximum, int value)
{
    auto* box = new QSpinBox;
    box->setRange(0, maximum);
    box->setMaximumWidth(100);
    box->setMaximumHeight(50);
    box->setValue(value);
    return box;
}

}

CycloGrammaEditor::CycloGrammaEditor(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    setupMenus();
    connect(m_table, &QWidget::customContextMenuRequested, this, &CycloGrammaEditor::onCustomMenuRequested);
    setupFixedPart();
}

void CycloGrammaEditor::setupUi()
{
    setObjectName(QStringLiteral("CycloGrammaEditor"));
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("CycloGrammaEditor", "Form"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_verticalLayout->addWidget(m_table);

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

    connect(m_insertAfter, &QAction::triggered, this, qOverload<bool>(&CycloGrammaEditor::contextMenuInsertAfter));
    connect(m_insertBefore, &QAction::triggered, this, qOverload<bool>(&CycloGrammaEditor::contextMenuInsertBefore));
    connect(m_removeThis, &QAction::triggered, this, qOverload<bool>(&CycloGrammaEditor::contextMenuRemoveThis));
    connect(m_insertNew, &QAction::triggered, this, qOverload<bool>(&CycloGrammaEditor::contextMenuInsertNew));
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
    m_table->setSpan(0, 0, 3, 2);
    m_table->setItem(0, 0, centredItem(QString()));
    m_table->setSpan(0, DaysColumn, 2, 3);
    retranslateFixedPart();
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
}

void CycloGrammaEditor::retranslateFixedPart()
{
    m_table->setItem(0, DaysColumn, centredItem(trUse(InterfaceText::Duration)));
    m_table->setItem(2, DaysColumn, centredItem(trUse(InterfaceText::Days)));
    m_table->setItem(2, HoursColumn, centredItem(trUse(InterfaceText::Hours)));
    m_table->setItem(2, MinutesColumn, centredItem(trUse(InterfaceText::Minutes)));
}

QMap<IDeviceId, QSharedPointer<Cyclogramma>> CycloGrammaEditor::cyclograms() const
{
    return m_programs;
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
    m_devices.clear();
    m_programs.clear();
    m_descriptors.clear();
    m_columns.clear();
    m_firstColumn.clear();
}

void CycloGrammaEditor::setCurrentSelectedDevices(QList<IDeviceId> ids)
{
    clearTable();
    IToolManager* manager = tools();
    for (IDeviceId id : qAsConst(ids)) {
        if (id == -1 || m_programs.contains(id))
            continue;
        IDevice* device = manager ? manager->get(id) : nullptr;
        if (!device) {
            DiagLog::plain("void CycloGrammaEditor::setCurrentSelectedDevices(QList<IDeviceId>)") << "no such tool:" << id;
            continue;
        }
        m_programs.insert(id, QSharedPointer<Cyclogramma>::create(device->cyclogramma()));
        m_descriptors.insert(id, device->descriptor());
        m_columns.insert(id, manager->CycloHeader(id));
        m_devices << id;
        connect(device, &IDevice::deviceUpdate, this, &CycloGrammaEditor::onDeviceUpdate, Qt::UniqueConnection);
    }

    for (IDeviceId id : qAsConst(m_devices))
        addBlock(id);

    if (programsAgree()) {
        const Cyclogramma& first = *m_programs.value(m_devices.first());
        for (int i = 0; i < first.size(); ++i)
            addStepRow(i + HeaderRows, first.at(i).interval.value());
        for (IDeviceId id : qAsConst(m_devices)) {
            for (int i = 0; i < m_programs.value(id)->size(); ++i)
                fillParamCells(id, i);
        }
    } else {
        for (const QSharedPointer<Cyclogramma>& program : qAsConst(m_programs))
            program->clear();
        // The headers were made from the gauges' own programs; show what is edited now.
        refreshHeaders();
    }
    refit();
}

bool CycloGrammaEditor::programsAgree() const
{
    if (m_programs.isEmpty())
        return false;
    const Cyclogramma& first = *m_programs.first();
    return std::all_of(m_programs.cbegin(), m_programs.cend(),
                       [&first](const QSharedPointer<Cyclogramma>& program) { return *program == first; });
}

void CycloGrammaEditor::addBlock(IDeviceId id)
{
    const int first = m_table->columnCount();
    m_firstColumn.insert(id, first);
    const QList<CycloColumn> columns = m_columns.value(id);
    if (columns.isEmpty()) {
        DiagLog::plain("void CycloGrammaEditor::addBlock(IDeviceId)") << "the driver gives no columns for tool" << id;
        return;
    }
    m_table->setColumnCount(first + columns.size());
    writeColumnTitles(id);
    m_table->setSpan(0, first, 2, columns.size());
    auto* header = new QLabel;
    header->setTextFormat(Qt::RichText);
    header->setAlignment(Qt::AlignCenter);
    m_table->setCellWidget(0, first, header);
    refreshHeader(id);
}

void CycloGrammaEditor::writeColumnTitles(IDeviceId id)
{
    const int first = m_firstColumn.value(id);
    for (const CycloColumn& column : m_columns.value(id)) {
        if (first + column.id < m_table->columnCount())
            m_table->setItem(2, first + column.id, centredItem(columnTitle(column)));
    }
}

void CycloGrammaEditor::addStepRow(int row, quint32 seconds)
{
    m_table->insertRow(row);
    m_table->setSpan(row, 0, 1, 2);
    m_table->setItem(row, 0, centredItem(QString::number(row - HeaderRows + 1)));
    const DurationParts parts = splitDuration(seconds);
    QSpinBox* days = durationSpinBox(365, int(parts.days));
    QSpinBox* hours = durationSpinBox(10000, int(parts.hours));
    QSpinBox* minutes = durationSpinBox(10000, int(parts.minutes));
    m_table->setCellWidget(row, DaysColumn, days);
    m_table->setCellWidget(row, HoursColumn, hours);
    m_table->setCellWidget(row, MinutesColumn, minutes);
    for (QSpinBox* box : {days, hours, minutes})
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &CycloGrammaEditor::onValueChangedTime);
}

void CycloGrammaEditor::fillParamCells(IDeviceId id, int stepIndex)
{
    const QSharedPointer<Cyclogramma> program = m_programs.value(id);
    const int row = stepIndex + HeaderRows;
    const int first = m_firstColumn.value(id);
    CycloStep& step = program->step(stepIndex);
    for (const CycloColumn& column : m_columns.value(id)) {
        if (!step.params.contains(column.id))
            step.setParam(ParamValue(column.id));
    }
    const QMap<int, ParamRule> rules = tools() ? tools()->invariantCycloStep(id, step) : QMap<int, ParamRule>();
    for (const CycloColumn& column : m_columns.value(id)) {
        const int value = step.params.value(column.id).value();
        const ParamRule rule = rules.value(column.id);
        QWidget* cell = nullptr;
        switch (column.kind) {
        case CycloColumn::OnOff: {
            auto* box = new CheckBoxCell;
            box->checkBox()->setChecked(value != 0);
            connect(box->checkBox(), &QCheckBox::stateChanged, this, &CycloGrammaEditor::onStateChangedParam);
            cell = box;
            break;
        }
        case CycloColumn::Numeric: {
            auto* box = new QSpinBox;
            box->setMaximumWidth(200);
            box->setMaximumHeight(50);
            box->setRange(rule.minimum, rule.maximum);
            box->setSingleStep(rule.step);
            box->setValue(value);
            connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &CycloGrammaEditor::onValueChangedParam);
            cell = box;
            break;
        }
        case CycloColumn::OnOffAlt: {
            auto* box = new QComboBox;
            box->addItems(column.texts);
            box->setCurrentIndex(value);
            connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    &CycloGrammaEditor::onCurrentIndexChangedParam);
            cell = box;
            break;
        }
        default:
            continue;
        }
        cell->setEnabled(rule.enabled);
        m_table->setCellWidget(row, first + column.id, cell);
    }
}

void CycloGrammaEditor::applyRules(IDeviceId id, int stepIndex)
{
    const QSharedPointer<Cyclogramma> program = m_programs.value(id);
    const int row = stepIndex + HeaderRows;
    const int first = m_firstColumn.value(id);
    // A narrower range can clamp a shown interval; the clamped value is what
    // the gauge gets, and it may in turn change the rules, so repeat until
    // the row is stable (one extra pass suffices for the current drivers).
    for (int pass = 0; pass < 3; ++pass) {
        CycloStep& step = program->step(stepIndex);
        const QMap<int, ParamRule> rules = tools() ? tools()->invariantCycloStep(id, step) : QMap<int, ParamRule>();
        bool clamped = false;
        for (const CycloColumn& column : m_columns.value(id)) {
            QWidget* cell = m_table->cellWidget(row, first + column.id);
            if (!cell)
                continue;
            const auto found = rules.constFind(column.id);
            const bool hasRule = found != rules.constEnd();
            if (auto* box = qobject_cast<QSpinBox*>(cell); box && column.kind == CycloColumn::Numeric && hasRule) {
                const QSignalBlocker blocker(box);
                box->setRange(found->minimum, found->maximum);
                box->setSingleStep(found->step);
                ParamValue& param = step.params[column.id];
                if (param.value() != box->value()) {
                    param = ParamValue(column.id);
                    param.setValue(box->value());
                    clamped = true;
                }
            }
            cell->setEnabled(hasRule && found->enabled);
        }
        if (!clamped)
            return;
    }
}

void CycloGrammaEditor::refreshHeader(IDeviceId id)
{
    if (!m_columns.contains(id))
        return;
    auto* header = qobject_cast<QLabel*>(m_table->cellWidget(0, m_firstColumn.value(id)));
    IDevice* device = tools() ? static_cast<const IToolManager*>(tools())->get(id) : nullptr;
    if (!header || !device)
        return;
    const Cyclogramma& program = *m_programs.value(id);
    header->setText(gaugeHeaderText(m_descriptors.value(id), device->workState(), device->powerConsumption(program),
                                    device->flashUsage(program)));
}

void CycloGrammaEditor::refreshHeaders()
{
    for (IDeviceId id : qAsConst(m_devices))
        refreshHeader(id);
}

void CycloGrammaEditor::onDeviceUpdate(IDeviceId id)
{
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

bool CycloGrammaEditor::findCell(const QObject* widget, int firstColumn, int lastColumn, int* row, int* column) const
{
    if (!widget)
        return false;
    for (int r = HeaderRows; r < m_table->rowCount(); ++r) {
        for (int c = firstColumn; c <= lastColumn && c < m_table->columnCount(); ++c) {
            const QWidget* cell = m_table->cellWidget(r, c);
            if (cell && (cell == widget || cell == widget->parent())) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

IDeviceId CycloGrammaEditor::gaugeAtColumn(int column) const
{
    for (IDeviceId id : m_devices) {
        const int first = m_firstColumn.value(id);
        if (column >= first && column < first + m_columns.value(id).size())
            return id;
    }
    return -1;
}

void CycloGrammaEditor::onValueChangedTime(int)
{
    const QObject* source = sender();
    if (!source || !source->isWidgetType())
        return;
    int row = -1;
    int column = -1;
    if (!findCell(source, DaysColumn, MinutesColumn, &row, &column))
        return;
    const auto value = [this, row](int c) {
        const auto* box = qobject_cast<const QSpinBox*>(m_table->cellWidget(row, c));
        return box ? quint32(box->value()) : 0u;
    };
    const quint32 seconds = value(DaysColumn) * 86400u + value(HoursColumn) * 3600u + value(MinutesColumn) * 60u;
    const int stepIndex = row - HeaderRows;
    for (IDeviceId id : qAsConst(m_devices)) {
        const QSharedPointer<Cyclogramma> program = m_programs.value(id);
        if (stepIndex < program->size())
            program->step(stepIndex).interval.setValue(seconds);
        refreshHeader(id);
    }
}

void CycloGrammaEditor::storeParam(const QObject* source, int value)
{
    int row = -1;
    int column = -1;
    if (!findCell(source, FixedColumns, m_table->columnCount() - 1, &row, &column))
        return;
    const IDeviceId id = gaugeAtColumn(column);
    if (id == -1)
        return;
    const int stepIndex = row - HeaderRows;
    const QSharedPointer<Cyclogramma> program = m_programs.value(id);
    if (stepIndex >= program->size())
        return;
    ParamValue param(column - m_firstColumn.value(id));
    param.setValue(value);
    program->step(stepIndex).setParam(param);
    applyRules(id, stepIndex);
    refreshHeader(id);
}

void CycloGrammaEditor::onValueChangedParam(int i)
{
    storeParam(sender(), i);
}

void CycloGrammaEditor::onStateChangedParam(int state)
{
    storeParam(sender(), state == Qt::Unchecked ? 0 : 1);
}

void CycloGrammaEditor::onCurrentIndexChangedParam(int state)
{
    storeParam(sender(), state);
}

int CycloGrammaEditor::stepLimit() const
{
    int limit = std::numeric_limits<int>::max();
    IToolManager* manager = tools();
    for (IDeviceId id : m_devices) {
        const IDevice* device = manager ? static_cast<const IToolManager*>(manager)->get(id) : nullptr;
        if (device)
            limit = std::min(limit, device->maxCycloSteps());
    }
    return limit;
}

void CycloGrammaEditor::onCustomMenuRequested(QPoint pos)
{
    // Without a gauge there is nothing to insert into, so no menu at all.
    if (m_programs.isEmpty())
        return;
    const QPoint global = m_table->viewport()->mapToGlobal(pos);
    if (m_programs.first()->size() == 0) {
        m_emptyMenu->popup(global);
        return;
    }
    m_clickedColumn = -1;
    m_clickedRow = -1;
    const QTableWidgetItem* item = m_table->itemAt(pos);
    if (!item)
        return;
    m_clickedColumn = item->column();
    if (m_clickedColumn != 0)
        return;
    m_clickedRow = item->row();
    if (m_clickedRow < HeaderRows)
        return;
    const bool room = m_programs.first()->size() < stepLimit();
    m_insertAfter->setEnabled(room);
    m_insertBefore->setEnabled(room);
    m_stepMenu->popup(global);
}

CycloStep CycloGrammaEditor::newStep(IDeviceId id) const
{
    CycloStep step;
    step.interval.setValue(60);
    for (const CycloColumn& column : m_columns.value(id)) {
        ParamValue param(column.id);
        param.setValue(column.defaultValue);
        step.setParam(param);
    }
    return step;
}

void CycloGrammaEditor::insertStep(int stepIndex, int row)
{
    if (m_devices.isEmpty() || row < HeaderRows || row > m_table->rowCount())
        return;
    // The menu already greys these out at the limit; a direct call must not pass it either.
    if (m_programs.first()->size() >= stepLimit()) {
        DiagLog::plain("void CycloGrammaEditor::insertStep(int, int)") << "step limit reached:" << stepLimit();
        return;
    }
    addStepRow(row, 60);
    for (IDeviceId id : qAsConst(m_devices)) {
        const QSharedPointer<Cyclogramma> program = m_programs.value(id);
        const int index = std::min(stepIndex, program->size());
        program->insert(index, newStep(id));
        fillParamCells(id, index);
    }
    renumber();
    refreshHeaders();
    refit();
}

void CycloGrammaEditor::renumber()
{
    for (int row = HeaderRows; row < m_table->rowCount(); ++row) {
        if (QTableWidgetItem* item = m_table->item(row, 0))
            item->setText(QString::number(row - 2));
    }
}

void CycloGrammaEditor::contextMenuInsertAfter(bool)
{
    DiagLog::plain("void CycloGrammaEditor::contextMenuInsertAfter(bool)") << " " << m_clickedColumn << " " << m_clickedRow;
    if (m_clickedRow < HeaderRows || m_clickedRow >= m_table->rowCount())
        return;
    insertStep(m_clickedRow - 2, m_clickedRow + 1);
}

void CycloGrammaEditor::contextMenuInsertAfter()
{
    contextMenuInsertAfter(false);
}

void CycloGrammaEditor::contextMenuInsertBefore(bool)
{
    DiagLog::plain("void CycloGrammaEditor::contextMenuInsertBefore(bool)") << " " << m_clickedColumn << " " << m_clickedRow;
    if (m_clickedRow < HeaderRows || m_clickedRow >= m_table->rowCount())
        return;
    insertStep(m_clickedRow - HeaderRows, m_clickedRow);
}

void CycloGrammaEditor::contextMenuInsertBefore()
{
    contextMenuInsertBefore(false);
}

void CycloGrammaEditor::contextMenuRemoveThis(bool)
{
    DiagLog::plain("void CycloGrammaEditor::contextMenuRemoveThis(bool)") << " " << m_clickedColumn << " " << m_clickedRow;
    if (m_table->rowCount() < HeaderRows + 2) {
        DiagLog::plain("void CycloGrammaEditor::contextMenuRemoveThis(bool)") << " нет строк для удаления";
        return;
    }
    if (m_clickedRow < HeaderRows || m_clickedRow >= m_table->rowCount())
        return;
    const int stepIndex = m_clickedRow - HeaderRows;
    for (const QSharedPointer<Cyclogramma>& program : qAsConst(m_programs))
        program->removeAt(stepIndex);
    m_table->removeRow(m_clickedRow);
    m_clickedRow = -1;
    renumber();
    refreshHeaders();
}

void CycloGrammaEditor::contextMenuRemoveThis()
{
    contextMenuRemoveThis(false);
}

void CycloGrammaEditor::contextMenuInsertNew(bool)
{
    DiagLog::plain("void CycloGrammaEditor::contextMenuInsertNew(bool)");
    insertStep(0, HeaderRows);
}

void CycloGrammaEditor::contextMenuInsertNew()
{
    contextMenuInsertNew(false);
}

void CycloGrammaEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(QCoreApplication::translate("CycloGrammaEditor", "Form"));
        retranslateFixedPart();
        IToolManager* manager = tools();
        for (IDeviceId id : qAsConst(m_devices)) {
            if (manager)
                m_columns.insert(id, manager->CycloHeader(id));
            writeColumnTitles(id);
            refreshHeader(id);
        }
        m_insertAfter->setText(trUse(InterfaceText::InsertRowAfterCurrent));
        m_insertBefore->setText(trUse(InterfaceText::InsertRowBeforeCurrent));
        m_removeThis->setText(trUse(InterfaceText::DeleteRow));
        m_insertNew->setText(trUse(InterfaceText::InsertNewRow));
    }
    QWidget::changeEvent(event);
}
