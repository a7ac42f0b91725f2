/*
 * Keeps the id of one gauge and the widgets that show its descriptor; the values are copied when
 * refresh runs, so a later change in the gauge appears only after another call.
 */
#pragma once

#include "model/DeviceIds.h"

#include <QWidget>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A small frameless window with one gauge's identity: name, serial number,
// hardware and software versions.
class ToolInfoDlg : public QWidget
{
    Q_OBJECT
public:
    explicit ToolInfoDlg(QWidget* parent = nullptr);

    IDeviceId deviceId() const { return m_deviceId; }
    void setDevice(IDeviceId id);
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    QLineEdit* addField(int row, QLabel*& caption, const char* captionName, const char* fieldName);

    // Stays -1, meaning no gauge, until setDevice is called.
    IDeviceId m_deviceId = -1;
    QVBoxLayout* m_verticalLayout = nullptr;
    QFormLayout* m_formLayout = nullptr;
    // Captions hold translated text and are rewritten on a language change; the fields below them
    // hold the gauge's own values.
    QLabel* m_nameCaption = nullptr;
    QLabel* m_serialCaption = nullptr;
    QLabel* m_hardCaption = nullptr;
    QLabel* m_softCaption = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_serialField = nullptr;
    QLineEdit* m_hardField = nullptr;
    QLineEdit* m_softField = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QPushButton* m_closeButton = nullptr;
};
