#pragma once

#include "model/DeviceIds.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;

// One row of the tool list: a gauge's name, serial number, port and a
// coloured state line that follows the gauge's own updates. A gauge whose
// last sequence went unanswered shows that until it answers again.
class ToolWidget : public QWidget
{
    Q_OBJECT
public:
    ToolWidget(IDeviceId id, QWidget* parent = nullptr);

    IDeviceId id() const { return m_id; }
    void updateStatus();
    // The gauge did not answer (its time-out, or a job report that says so).
    void showNoAnswer();
    bool showsNoAnswer() const { return m_noAnswer; }

public slots:
    void onDeviceUpdate(IDeviceId id);
    void onTimeOut();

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
    bool m_noAnswer = false;
    // From a time-out until control is back in the event loop. A device ends
    // an unanswered sequence with timeOut and then deviceUpdate in one go;
    // that update closes the failure and is no answer from the gauge.
    bool m_failureOpen = false;
};
