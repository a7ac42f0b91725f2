/*
 * Builds a small window of read-only fields and fills them from one gauge's descriptor. The
 * constructor lays out the widgets once and wires the close button; after that, setDevice stores
 * an id and refresh looks the gauge up through the tool manager and copies its values into the
 * fields. Captions and values are kept apart: retranslateUi rewrites only the translated texts, so
 * a language change leaves the gauge's values in place.
 */
#include "ui/ToolInfoDlg.h"

#include "gauges/IToolManager.h"
#include "model/IDevice.h"
#include "program/AppContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

namespace {

QString versionText(const std::array<quint32, 4>& version)
{
    QStringList parts;
    for (quint32 number : version)
        parts << QString::number(number);
    return parts.join(QLatin1Char('.'));
}

} // namespace

ToolInfoDlg::ToolInfoDlg(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // close() only hides the window, since this class does not set WA_DeleteOnClose; the same
    // object can be shown again.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Makes one form row and hands back both widgets: the field as the result, the caption through the
// reference to the member pointer. m_formLayout must exist before the first call. The caption
// stays blank until retranslateUi gives it text.
QLineEdit* ToolInfoDlg::addField(int row, QLabel*& caption, const char* captionName, const char* fieldName)
{
    caption = new QLabel(this);
    caption->setObjectName(QLatin1String(captionName));
    m_formLayout->setWidget(row, QFormLayout::LabelRole, caption);
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(fieldName));
    field->setStyleSheet(QString());
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setReadOnly(true);
    m_formLayout->setWidget(row, QFormLayout::FieldRole, field);
    return field;
}

void ToolInfoDlg::setupUi()
{
    setObjectName(QStringLiteral("ToolInfoDlg"));
    resize(400, 300);
    setStyleSheet(QStringLiteral("background-color: rgb(193, 193, 193);"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(5);
    m_verticalLayout->setContentsMargins(5, 5, 5, 5);

    m_formLayout = new QFormLayout();
    m_formLayout->setObjectName(QStringLiteral("formLayout_2"));
    m_formLayout->setHorizontalSpacing(5);
    m_formLayout->setVerticalSpacing(5);
    m_nameField = addField(0, m_nameCaption, "label", "nameField");
    m_serialField = addField(1, m_serialCaption, "label_2", "serialField");
    m_hardField = addField(2, m_hardCaption, "label_3", "hardField");
    m_softField = addField(3, m_softCaption, "label_4", "softField");
    m_verticalLayout->addLayout(m_formLayout);

    // Takes up the spare height, so the form stays at the top and the button row at the bottom
    // when the window grows.
    m_verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(5);
    int left = 0;
    int right = 0;
    int bottom = 0;
    // Only the top margin is to become 0, but setContentsMargins takes all four, so the other
    // three are read first and written back unchanged.
    m_horizontalLayout->getContentsMargins(&left, nullptr, &right, &bottom);
    m_horizontalLayout->setContentsMargins(left, 0, right, bottom);
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setStyleSheet(QStringLiteral("background-color: rgb(193, 193, 193);"));
    m_horizontalLayout->addWidget(m_closeButton);
    m_verticalLayout->addLayout(m_horizontalLayout);

    // Comes last because it writes to the four captions and the button, which must all have been
    // created by then.
    retranslateUi();
}

void ToolInfoDlg::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("ToolInfoDlg", "Tool information"));
    m_nameCaption->setText(QCoreApplication::translate("ToolInfoDlg", "Name:"));
    m_serialCaption->setText(QCoreApplication::translate("ToolInfoDlg", "Serial Number:"));
    m_hardCaption->setText(QCoreApplication::translate("ToolInfoDlg", "Hard Version:"));
    m_softCaption->setText(QCoreApplication::translate("ToolInfoDlg", "Soft Version:"));
    m_closeButton->setText(QCoreApplication::translate("ToolInfoDlg", "Close"));
}

void ToolInfoDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void ToolInfoDlg::setDevice(IDeviceId id)
{
    m_deviceId = id;
    refresh();
}

void ToolInfoDlg::refresh()
{
    IToolManager* tools = appContext.toolManager();
    // get is called only for an id the manager knows, and its result is still checked for null
    // before the descriptor is read.
    if (!tools || !tools->contains(m_deviceId))
        return;
    IDevice* device = tools->get(m_deviceId);
    if (!device)
        return;
    const Descriptor descriptor = device->descriptor();
    m_nameField->setText(descriptor.name);
    m_serialField->setText(descriptor.serial);
    m_hardField->setText(versionText(descriptor.hard_version));
    m_softField->setText(versionText(descriptor.soft_version));
}
