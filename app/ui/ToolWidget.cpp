/*
 * Draws one gauge's row: name, serial, interface, work state and what the gauge holds. The widget
 * keeps only the gauge's id and looks the device up again whenever it needs data. The device's
 * update signal and showNoAnswer both set the no-answer flag and then go through updateStatus,
 * which alone decides between the no-answer text and the work state. A language change rewrites
 * the captions and then refills the gauge's values.
 */
#include "ui/ToolWidget.h"

#include "gauges/IToolManager.h"
#include "jobs/GaugeLines.h"
#include "model/DiagLog.h"
#include "model/DiagSignature.h"
#include "model/IDevice.h"
#include "program/AppContext.h"
#include "ui/WorkStateText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Gives null, with a line in the log, when there is no tool manager or it has no such gauge;
// callers must check the result.
IDevice* deviceOf(IDeviceId id)
{
    IToolManager* tools = appContext.toolManager();
    IDevice* device = tools ? tools->get(id) : nullptr;
    if (!device)
        DiagLog::plain(DiagSignature::ToolWidgetDevice) << "no such tool:" << id;
    return device;
}

QLabel* smallCaption(const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    QFont font = label->font();
    font.setPointSize(7);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

ToolWidget::ToolWidget(IDeviceId id, QWidget* parent)
    : QWidget(parent)
    , m_id(id)
{
    setupUi();
    IDevice* device = deviceOf(m_id);
    // Replaces the placeholder texts that setupUi left in the labels; without a device they stay
    // and no update signal is connected.
    if (device) {
        const Descriptor descriptor = device->descriptor();
        m_name->setText(descriptor.name);
        m_sn->setText(descriptor.serial);
        m_toolInterface->setText(device->interfaceName());
    }
    updateStatus();
    if (device)
        connect(device, &IDevice::deviceUpdate, this, &ToolWidget::onDeviceUpdate);
}

void ToolWidget::setupUi()
{
    setObjectName(QStringLiteral("ToolWidget"));
    resize(427, 99);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(6, 6, 6, 6);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("name"));
    QFont nameFont = m_name->font();
    nameFont.setPointSize(12);
    nameFont.setWeight(75);
    m_name->setFont(nameFont);
    // The name spans the two rows beside the serial and interface fields; the status and holding
    // lines below span all three columns.
    m_gridLayout->addWidget(m_name, 0, 0, 2, 1);

    m_snCaption = smallCaption("label", this);
    m_gridLayout->addWidget(m_snCaption, 0, 1, 1, 1);
    m_sn = new QLineEdit(this);
    m_sn->setObjectName(QStringLiteral("sn"));
    m_sn->setReadOnly(true);
    m_gridLayout->addWidget(m_sn, 0, 2, 1, 1);

    m_interfaceCaption = smallCaption("label_2", this);
    m_gridLayout->addWidget(m_interfaceCaption, 1, 1, 1, 1);
    m_toolInterface = new QLineEdit(this);
    m_toolInterface->setObjectName(QStringLiteral("toolInterface"));
    m_toolInterface->setReadOnly(true);
    m_gridLayout->addWidget(m_toolInterface, 1, 2, 1, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_gridLayout->addWidget(m_status, 2, 0, 1, 3);
    // What the gauge holds, as found: an operator sees unread data before
    // choosing to read or to start it.
    m_holding = new QLabel(this);
    m_holding->setObjectName(QStringLiteral("holding"));
    m_gridLayout->addWidget(m_holding, 3, 0, 1, 3);

    // Has to follow the creation of the name, the captions and the status label, since it writes
    // to each of them.
    retranslateUi();
}

// Puts placeholders into the name and status labels too, so a caller that has a gauge must fill in
// its values afterwards.
void ToolWidget::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("ToolWidget", "Tool"));
    m_name->setText(QCoreApplication::translate("ToolWidget", "Name"));
    m_snCaption->setText(QCoreApplication::translate("ToolWidget", "SN:"));
    m_interfaceCaption->setText(QCoreApplication::translate("ToolWidget", "Interface:"));
    m_status->setText(QCoreApplication::translate("ToolWidget", "status"));
}

void ToolWidget::onDeviceUpdate(IDeviceId)
{
    // The job's report comes after the device's last update of the job, so
    // an update now is the gauge answering again.
    m_noAnswer = false;
    updateStatus();
}

void ToolWidget::showNoAnswer()
{
    // Kept as a flag and not just written to the label, so the message survives a language change;
    // the next device update clears it.
    m_noAnswer = true;
    updateStatus();
}

// The holding line is refreshed whenever the device is found, even while the no-answer text takes
// the place of the work state.
void ToolWidget::updateStatus()
{
    IDevice* device = deviceOf(m_id);
    if (device)
        m_holding->setText(GaugeLines::holding(*device));
    if (m_noAnswer)
        m_status->setText(noAnswerText());
    else if (device)
        m_status->setText(workStateText(device->workState()));
}

void ToolWidget::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::LanguageChange) {
        QWidget::changeEvent(event);
        return;
    }
    // Must run before the values are set below, because it overwrites the name and the status with
    // placeholders.
    retranslateUi();
    IDevice* device = deviceOf(m_id);
    if (!device)
        return;
    // A numeric serial is padded with zeros to at least five digits: 42 shows as #00042, while
    // 123456 keeps all its digits.
    const Descriptor descriptor = device->descriptor();
    m_name->setText(descriptor.name);
    // A model without a numeric serial (Tuvo-K1 reports 0) keeps its text.
    m_sn->setText(descriptor.serial_number == 0
                      ? descriptor.serial
                      : QStringLiteral("#%1").arg(descriptor.serial_number, 5, 10, QLatin1Char('0')));
    m_toolInterface->setText(device->interfaceName());
    updateStatus();
}
