/*
 * Holds public pointers to the form's objects so that the window's code can reach them directly.
 * They are null until setupUi has run, and retranslateUi dereferences them, so setupUi has to come
 * first. The class deletes nothing: the objects belong to the window through Qt's parent chain,
 * and the pointers dangle once the window is gone.
 */
#pragma once

// Forward declarations are enough because the class holds only pointers, which keeps the widget
// headers out of the files that include this one.
class CycloGrammaEditor;
class QAction;
class QDockWidget;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class QWidget;
class ToolList;

// The main window's form: its actions, menus, tool bar, docks and the two
// panes with their headers, under fixed object names. retranslateUi applies
// the texts of the current language.
class TuvoAppClass
{
public:
    QAction* actionProgramm = nullptr;
    QAction* actionStart = nullptr;
    QAction* action_Open = nullptr;
    QAction* action_Save = nullptr;
    QAction* actionRead = nullptr;
    QAction* actionSave_as_LAS_file = nullptr;
    QAction* actionRefresh = nullptr;
    QAction* actionAbout = nullptr;
    QAction* actionClear_memory = nullptr;
    QAction* actionRead_memory_dump = nullptr;
    QAction* actionToolInfo = nullptr;
    QAction* actionEn = nullptr;
    QAction* actionEn_2 = nullptr;
    QAction* actionSave_as_TAB_file = nullptr;
    QAction* actionSave_as_BSP_file = nullptr;
    // The Device menu's pair, kept apart from the tool bar's actionRead and actionStart.
    QAction* actionReadGauges = nullptr;
    QAction* actionStartGauges = nullptr;
    QWidget* centralWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* header_tool = nullptr;
    ToolList* tools = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* header_cyclo = nullptr;
    CycloGrammaEditor* cycloEditor = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* menu_File = nullptr;
    QMenu* menu_About = nullptr;
    QMenu* menuService = nullptr;
    QMenu* menuSettings = nullptr;
    QMenu* menuLanguage = nullptr;
    QStatusBar* statusBar = nullptr;
    QToolBar* mainToolBar = nullptr;
    QDockWidget* plotWidget = nullptr;
    QWidget* dockWidgetContents = nullptr;

    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);
};
