/*
 * Shows each found gauge as a row in a list widget and reports which gauges are selected.
 * onDeviceFound and onDeviceRemove add and drop rows, and two maps keyed by gauge id lead to the
 * row's ToolWidget and its list item; both must change together. Rows for blocked ports are held
 * in a separate list and have no id, so they never enter the reported selection.
 */
#include "ui/ToolList.h"

#include "gauges/IToolManager.h"
#include "model/DiagLog.h"
#include "model/DiagSignature.h"
#include "program/AppContext.h"
#include "ui/ToolWidget.h"

#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

ToolList::ToolList(QWidget* parent)
    : QWidget(parent)
{
    // Queued connections and signal spies find the selection by its declared type name.
    qRegisterMetaType<QList<IDeviceId>>("QList<IDeviceId>");
    setObjectName(QStringLiteral("ToolList"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_widgetList = new QListWidget(this);
    m_widgetList->setObjectName(QStringLiteral("widgetList"));
    m_widgetList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_widgetList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_verticalLayout->addWidget(m_widgetList);
    connect(m_widgetList, &QListWidget::itemSelectionChanged, this, &ToolList::onItemSelectionChanged);
}

// Finds each id by searching m_items backwards from the item, and leaves out an item that has
// none. The result is in ascending id order, not in the order of clicking: selecting 7 and then 3
// gives 3, 7.
QList<IDeviceId> ToolList::selectedDevices() const
{
    QList<IDeviceId> ids;
    const QList<QListWidgetItem*> selected = m_widgetList->selectedItems();
    for (QListWidgetItem* item : selected) {
        const IDeviceId id = m_items.key(item, -1);
        if (id != -1)
            ids << id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool ToolList::hasSelection() const
{
    return !m_widgetList->selectedItems().isEmpty();
}

// Expects an id without a row, which onDeviceFound checks first; a second insert would replace the
// map entries and leave the earlier row untracked.
void ToolList::append(IDeviceId id)
{
    if (id == -1) {
        DiagLog::plain(DiagSignature::ToolListAppend) << "неправильный id";
        return;
    }
    IToolManager* tools = appContext.toolManager();
    if (!tools || !tools->contains(id)) {
        DiagLog::plain(DiagSignature::ToolListAppend) << "нет такого прибора: " << id;
        return;
    }
    auto* item = new QListWidgetItem(nullptr, 0);
    auto* widget = new ToolWidget(id);
    // The item does not take its height from the widget placed on it, so the size is passed on
    // explicitly.
    item->setSizeHint(widget->sizeHint());
    m_widgetList->addItem(item);
    // The item must already be in the list here; from this call on the list owns the widget.
    m_widgetList->setItemWidget(item, widget);
    m_widgets.insert(id, widget);
    m_items.insert(id, item);
}

void ToolList::setBlockedPorts(const QMap<QString, PortAccess::Problem>& ports)
{
    // Each call replaces the whole set. Deleting an item also takes its row out of the list
    // widget, and clear then drops the dead pointers.
    qDeleteAll(m_blockedItems);
    m_blockedItems.clear();
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        // The row is narrow: the port's own name; the path, the reason and
        // the fix are its tool tip.
        auto* item = new QListWidgetItem(tr("%1: cannot be opened").arg(QFileInfo(it.key()).fileName()));
        // Shown, never selected: there is no gauge to work on behind it.
        item->setFlags(Qt::NoItemFlags);
        item->setToolTip(it.key() + QLatin1Char('\n') + it.value().reason + QLatin1Char('\n') + it.value().fix);
        m_widgetList->addItem(item);
        m_blockedItems.append(item);
    }
}

void ToolList::showNoAnswer(IDeviceId id)
{
    ToolWidget* row = m_widgets.value(id);
    if (!row) {
        DiagLog::plain(Q_FUNC_INFO) << "no row for tool" << id;
        return;
    }
    row->showNoAnswer();
}

void ToolList::onDeviceFound(IDeviceId id)
{
    if (m_widgets.contains(id)) {
        DiagLog::plain(DiagSignature::ToolListDeviceFound) << "уже добавлен в список, нельзя повторно добавить";
        return;
    }
    append(id);
}

void ToolList::onDeviceRemove(IDeviceId id)
{
    if (!m_widgets.contains(id)) {
        DiagLog::plain(DiagSignature::ToolListDeviceRemove) << "нет в спискеб невозможно удалить";
        return;
    }
    QListWidgetItem* item = m_items.value(id);
    const int row = m_widgetList->row(item);
    m_widgetList->removeItemWidget(item);
    // takeItem hands ownership back to the caller, hence the delete; the map entries go next so
    // that no pointer to the removed row remains.
    delete m_widgetList->takeItem(row);
    m_widgets.remove(id);
    m_items.remove(id);
}

// Nothing to do here: each ToolWidget listens to its own device's updates.
void ToolList::onDeviceUpdate(IDeviceId) { }

void ToolList::onItemSelectionChanged()
{
    emit currentSelectedDevice(selectedDevices());
}
