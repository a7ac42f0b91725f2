#pragma once

#include "model/Cyclogramma.h"
#include "model/Descriptor.h"
#include "model/DeviceIds.h"
#include "text/TimeZoneChoice.h"
#include "ui/CycloProgramRules.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QSet>
#include <QSharedPointer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

// Edits one sampling program for every selected gauge at once: steps are
// rows, the duration is shared, and each gauge has its own block of
// parameter columns shaped by its driver. What may be entered is decided by
// CycloProgramRules; the editor shows it and passes the cells' edits on.
//
// The gauges' own programs fill the editor only until the operator edits a
// cell, inserts or deletes a step or loads a file. From then on the program
// is the operator's: a gauge selected later gets it (held within its own
// driver's rules), a gauge deselected or unplugged takes only its columns
// away, and with no gauge selected the program waits for the next selection.
class CycloGrammaEditor : public QWidget
{
    Q_OBJECT
public:
    explicit CycloGrammaEditor(QWidget* parent = nullptr);

    // The edited programs; the pointers are shared with the editor.
    QMap<IDeviceId, QSharedPointer<Cyclogramma>> cyclograms() const;

    // The program a file is saved from: the current gauge's when it is
    // shown, else the first shown gauge's; empty without a gauge.
    Cyclogramma programToSave() const;
    // The gauges shown, in the order of their column blocks.
    QList<IDeviceId> shownGauges() const { return m_rules.gauges(); }
    // "Model serial number" of a shown gauge.
    QString gaugeName(IDeviceId id) const;
    IDeviceId currentDevice() const { return m_currentDevice; }
    // True once the operator has edited or loaded the program: the gauges'
    // own programs no longer replace it.
    bool programIsOperators() const { return m_operatorsProgram; }
    // Gives every shown gauge that program, held within the drivers' rules
    // as if it had been typed; false with the reason, and nothing changed,
    // when no gauge is shown or the program has more steps than they take.
    bool applyProgram(const Cyclogramma& program, QString* error);

    // The zone of the end time shown under the table.
    void setTimeZone(const TimeZoneChoice& zone);
    // UTC seconds of "now" for the end time; the system clock by default.
    void setClock(std::function<qint64()> clock);

public slots:
    void setCurrentDevice(IDeviceId id);
    void setCurrentSelectedDevices(QList<IDeviceId> ids);
    void onCustomMenuRequested(QPoint pos);
    void contextMenuInsertAfter(bool checked);
    void contextMenuInsertBefore(bool checked);
    void contextMenuRemoveThis(bool checked);
    void contextMenuInsertNew(bool checked);
    // The cell that changed is bound to these when it is made.
    void onValueChangedTime(QWidget* cell, int i);
    void onValueChangedParam(QWidget* cell, int i);
    void onStateChangedParam(QWidget* cell, int state);
    void onCurrentIndexChangedParam(QWidget* cell, int state);
    void onDeviceUpdate(IDeviceId id);
    // The gauge did not answer its last job: its header says so, as its row
    // in the tool list does, until it answers again.
    void showNoAnswer(IDeviceId id);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Above the steps: the gauges' headers (two rows) and the column titles.
    static constexpr int HeaderRows = 3;
    static constexpr int TitleRow = HeaderRows - 1;
    // The step number (two columns wide) and the duration's three columns.
    static constexpr int FixedColumns = 5;
    static constexpr int NumberColumns = 2;
    static constexpr int DurationColumns = 3;
    static constexpr int DaysColumn = 2;
    static constexpr int HoursColumn = 3;
    static constexpr int MinutesColumn = 4;

    void setupUi();
    void setupMenus();
    void setupFixedPart();
    void retranslateFixedPart();
    void clearTable();
    // Rebuilds the table for the gauges of rules, keeping their programs.
    void showGauges(const CycloProgramRules& rules, const QMap<IDeviceId, Descriptor>& descriptors);
    // The operator changed the program: from now on it is kept over selections.
    void markEdited();
    void addBlock(IDeviceId id);
    void writeColumnTitles(IDeviceId id);
    void addStepRow(int row, quint32 seconds);
    void fillParamCells(IDeviceId id, int stepIndex);
    void refreshHeader(IDeviceId id);
    void refreshHeaders();
    // Under the table: each gauge's program duration and when it would end if started now.
    void refreshSummary();
    void addStepRows();
    void insertStep(int stepIndex);
    void renumber();
    void refit();
    // The row of the cell within those columns; -1 when it is not shown there.
    int rowOfCell(const QWidget* cell, int firstColumn, int lastColumn) const;
    void storeParam(QWidget* cell, int value);
    // The cells of a step as the rules leave them: ranges, held values, enabled.
    void showRules(IDeviceId id, int row, const QMap<int, ParamRule>& rules, const QMap<int, int>& shown);
    QTableWidgetItem* centredItem(const QString& text) const;

    static int stepIndexAt(int row) { return row - HeaderRows; }
    static int rowOfStep(int stepIndex) { return stepIndex + HeaderRows; }

    QVBoxLayout* m_verticalLayout = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_summary = nullptr;
    TimeZoneChoice m_zone;
    std::function<qint64()> m_clock;
    QMenu* m_stepMenu = nullptr;
    QMenu* m_emptyMenu = nullptr;
    QAction* m_insertAfter = nullptr;
    QAction* m_insertBefore = nullptr;
    QAction* m_removeThis = nullptr;
    QAction* m_insertNew = nullptr;

    IDeviceId m_currentDevice = -1;
    int m_clickedColumn = -1;
    int m_clickedRow = -1;
    CycloProgramRules m_rules;
    QMap<IDeviceId, Descriptor> m_descriptors;
    QSet<IDeviceId> m_noAnswer;
    QMap<IDeviceId, int> m_firstColumn;
    bool m_operatorsProgram = false;
    // The operator's program while no gauge is selected.
    Cyclogramma m_kept;
};
