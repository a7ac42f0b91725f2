#include "TuvoApp.h"

#include "AppContext.h"
#include "AppSettings.h"
#include "IDevice.h"
#include "IToolManager.h"
#include "InterfaceText.h"
#include "TranslateAtUse.h"

#include <QApplication>
#include <QHeaderView>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>

TuvoApp::TuvoApp(QWidget* parent)
    : QMainWindow(parent)
{
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(AppSettings::StyleName)));
    QApplication::setPalette(QApplication::style()->standardPalette());

    m_tools = new QTreeWidget(this);
    m_tools->setRootIsDecorated(false);
    m_tools->setHeaderLabels({tr("Name"), tr("Serial Number"), tr("Port"), trUse(InterfaceText::Status)});
    m_tools->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setCentralWidget(m_tools);
    resize(800, 500);

    statusBar()->showMessage(trUse(InterfaceText::SearchTool));

    if (IToolManager* tools = appContext.toolManager()) {
        connect(tools, &IToolManager::deviceFound, this, &TuvoApp::onDeviceFound);
        connect(tools, &IToolManager::deviceRemove, this, &TuvoApp::onDeviceRemove);
        connect(tools, &IToolManager::deviceUpdate, this, &TuvoApp::onDeviceUpdate);
        for (IDeviceId id : tools->devices())
            onDeviceFound(id);
    }
}

QTreeWidgetItem* TuvoApp::itemOf(IDeviceId id) const
{
    for (int i = 0; i < m_tools->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tools->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == id)
            return item;
    }
    return nullptr;
}

void TuvoApp::fill(QTreeWidgetItem* item, IDeviceId id)
{
    const IDevice* device = appContext.toolManager()->get(id);
    if (!device)
        return;
    const Descriptor descriptor = device->descriptor();
    item->setText(0, descriptor.name);
    item->setText(1, descriptor.serial);
    item->setText(2, device->interfaceName());
    item->setText(3, device->workState() == 1 ? trUse(InterfaceText::Work) : trUse(InterfaceText::Ready));
}

void TuvoApp::onDeviceFound(IDeviceId id)
{
    if (itemOf(id))
        return;
    auto* item = new QTreeWidgetItem(m_tools);
    item->setData(0, Qt::UserRole, id);
    fill(item, id);
    statusBar()->clearMessage();
}

void TuvoApp::onDeviceRemove(IDeviceId id)
{
    delete itemOf(id);
    if (m_tools->topLevelItemCount() == 0)
        statusBar()->showMessage(trUse(InterfaceText::SearchTool));
}

void TuvoApp::onDeviceUpdate(IDeviceId id)
{
    if (QTreeWidgetItem* item = itemOf(id))
        fill(item, id);
}
