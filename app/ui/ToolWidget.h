#pragma once

#include "model/DeviceIds.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;

// One row of the tool list: a gauge's name, serial number, port and a
// coloured state line that follows the gauge's own updates. A gauge a job
// reported as not answering shows that until it answers again. The row does
// not take the device's time-out for it: a device ends a cancelled copy,
// and refuses a request while a sequence runs, with the same time-out as a
// sequence the gauge left unanswered, and the window starts every sequence
// through a job, whose report tells them apart.
class ToolWidget : public QWidget
{
    Q_OBJECT
public:
    ToolWidget(IDeviceId id, QWidget* parent = nullptr);

    IDeviceId id() const { return m_id; }
    void updateStatus();
    // A job reported that the gauge did not answer.
    void showNoAnswer();
    bool showsNoAnswer() const { return m_noAnswer; }

public slots:
    void onDeviceUpdate(IDeviceId id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();

    const IDeviceId m_id;
    QGridLayout* m_gridLayout = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_snCaption = nullptr;
    QLineEdit* m_sn = nullptr;
    QLabel* m_interfaceCaption = nullptr;
    QLineEdit* m_toolInterface = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_holding = nullptr;
    bool m_noAnswer = false;
};
