#pragma once

#include "model/CycloColumn.h"
#include "model/Cyclogramma.h"
#include "model/Descriptor.h"
#include "model/DeviceIds.h"
#include "model/ParamRule.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QSharedPointer>
#include <QWidget>

class QAction;
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

// Edits one sampling program for every selected gauge at once: steps are
// rows, the duration is shared, and each gauge has its own block of
// parameter columns shaped and constrained by its driver.
class CycloGrammaEditor : public QWidget
{
    Q_OBJECT
public:
    explicit CycloGrammaEditor(QWidget* parent = nullptr);

    // The edited programs; the pointers are shared with the editor.
    QMap<IDeviceId, QSharedPointer<Cyclogramma>> cyclograms() const;

public slots:
    void setCurrentDevice(IDeviceId id);
    void setCurrentSelectedDevices(QList<IDeviceId> ids);
    void onCustomMenuRequested(QPoint pos);
    void contextMenuInsertAfter(bool checked);
    void contextMenuInsertAfter();
    void contextMenuInsertBefore(bool checked);
    void contextMenuInsertBefore();
    void contextMenuRemoveThis(bool checked);
    void contextMenuRemoveThis();
    void contextMenuInsertNew(bool checked);
    void contextMenuInsertNew();
    void onValueChangedTime(int i);
    void onValueChangedParam(int i);
    void onStateChangedParam(int state);
    void onCurrentIndexChangedParam(int state);
    void onDeviceUpdate(IDeviceId id);

protected:
    void changeEvent(QEvent* event) override;

private:
    static constexpr int HeaderRows = 3;
    static constexpr int FixedColumns = 5;
    static constexpr int DaysColumn = 2;
    static constexpr int HoursColumn = 3;
    static constexpr int MinutesColumn = 4;

    void setupUi();
    void setupMenus();
    void setupFixedPart();
    void retranslateFixedPart();
    void clearTable();
    bool programsAgree() const;
    void addBlock(IDeviceId id);
    void writeColumnTitles(IDeviceId id);
    void addStepRow(int row, quint32 seconds);
    void fillParamCells(IDeviceId id, int stepIndex);
    void applyRules(IDeviceId id, int stepIndex);
    void refreshHeader(IDeviceId id);
    void refreshHeaders();
    void insertStep(int stepIndex, int row);
    void renumber();
    void refit();
    int stepLimit() const;
    CycloStep newStep(IDeviceId id) const;
    bool findCell(const QObject* widget, int firstColumn, int lastColumn, int* row, int* column) const;
    IDeviceId gaugeAtColumn(int column) const;
    void storeParam(const QObject* sender, int value);
    QTableWidgetItem* centredItem(const QString& text) const;

    QVBoxLayout* m_verticalLayout = nullptr;
    QTableWidget* m_table = nullptr;
    QMenu* m_stepMenu = nullptr;
    QMenu* m_emptyMenu = nullptr;
    QAction* m_insertAfter = nullptr;
    QAction* m_insertBefore = nullptr;
    QAction* m_removeThis = nullptr;
    QAction* m_insertNew = nullptr;

    IDeviceId m_currentDevice = -1;
    int m_clickedColumn = -1;
    int m_clickedRow = -1;
    QList<IDeviceId> m_devices;
    QMap<IDeviceId, QSharedPointer<Cyclogramma>> m_programs;
    QMap<IDeviceId, Descriptor> m_descriptors;
    QMap<IDeviceId, QList<CycloColumn>> m_columns;
    QMap<IDeviceId, int> m_firstColumn;
};
