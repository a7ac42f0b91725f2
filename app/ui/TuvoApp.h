#pragma once

#include "DeviceIds.h"

#include <QMainWindow>

class QTreeWidget;
class QTreeWidgetItem;

// The main window: the gauges the tool manager has found, kept up to date
// as adapters are plugged and unplugged.
class TuvoApp : public QMainWindow
{
    Q_OBJECT
public:
    explicit TuvoApp(QWidget* parent = nullptr);

private slots:
    void onDeviceFound(IDeviceId id);
    void onDeviceRemove(IDeviceId id);
    void onDeviceUpdate(IDeviceId id);

private:
    QTreeWidgetItem* itemOf(IDeviceId id) const;
    void fill(QTreeWidgetItem* item, IDeviceId id);

    QTreeWidget* m_tools = nullptr;
};
