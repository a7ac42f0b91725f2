#pragma once

#include "model/Cyclogramma.h"

#include <QObject>

#include <functional>

class CycloGrammaEditor;
class QAction;
class QWidget;
class UserDialogs;

// "Save program..." and "Load program...": the editor's program in the
// command line's cyclogram file format. A loaded program reaches the gauges
// through the editor as if typed; a file with errors changes nothing. A
// file holds one program: when the gauges' columns differ the operator
// picks whose is saved. Both remember their own folder, apart from the
// data files'.
class ProgramFileActions : public QObject
{
    Q_OBJECT
public:
    // The window asks through whichever UserDialogs it holds at the time.
    ProgramFileActions(CycloGrammaEditor* editor, QWidget* window, std::function<UserDialogs&()> dialogs);

    QAction* saveAction() const { return m_save; }
    QAction* loadAction() const { return m_load; }
    void retranslate();

    void save();
    void load();

private:
    // The program to save, asked of the operator when the gauges' columns
    // differ; false when the operator cancels.
    bool chooseProgram(Cyclogramma* program);

    CycloGrammaEditor* m_editor;
    QWidget* m_window;
    std::function<UserDialogs&()> m_dialogs;
    QAction* m_save;
    QAction* m_load;
};
