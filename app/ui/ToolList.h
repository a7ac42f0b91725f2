#pragma once

#include "gauges/PortAccess.h"
#include "model/DeviceIds.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QVBoxLayout;
class ToolWidget;

// The list of found gauges: one row per gauge, several may be selected; the
// selection goes to the main window and the cyclogram editor.
class ToolList : public QWidget
{
    Q_OBJECT
public:
    explicit ToolList(QWidget* parent = nullptr);

    QList<IDeviceId> selectedDevices() const;
    bool hasSelection() const;
    void append(IDeviceId id);
    // Gauge ports this user cannot open: one greyed row each, after the
    // gauges, naming the port and why; the fix is the row's tool tip.
    void setBlockedPorts(const QMap<QString, PortAccess::Problem>& ports);
    // The row of that gauge says it did not answer, until it answers again.
    void showNoAnswer(IDeviceId id);

signals:
    void currentSelectedDevice(QList<IDeviceId> ids);

public slots:
    void onDeviceFound(IDeviceId id);
    void onDeviceRemove(IDeviceId id);
    void onDeviceUpdate(IDeviceId id);
    void onItemSelectionChanged();

private:
    QVBoxLayout* m_verticalLayout = nullptr;
    QListWidget* m_widgetList = nullptr;
    QMap<IDeviceId, ToolWidget*> m_widgets;
    QMap<IDeviceId, QListWidgetItem*> m_items;
    QList<QListWidgetItem*> m_blockedItems;
};
