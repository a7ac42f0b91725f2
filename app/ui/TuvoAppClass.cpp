/*
 * Builds the main window's actions, two-pane central area, menus, tool bar, status bar and bottom
 * dock, and gives them their texts. setupUi fills the member pointers and gives the objects Qt
 * parents, directly or through the container that adopts them. It then calls retranslateUi, which
 * sets texts and shortcuts on what already exists. Only retranslateUi is fit to be repeated, for
 * example after a language change: a second setupUi would build another set of objects and
 * overwrite the pointers. No signal is connected here, so behaviour is left to whoever holds the
 * form.
 */
#include "ui/TuvoAppClass.h"

#include "ui/CycloGrammaEditor.h"
#include "ui/ToolList.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The window becomes the action's parent and deletes it. The action has no text yet; retranslateUi
// supplies that. Leave icon null for an action that needs no picture.
QAction* makeAction(QMainWindow* window, const char* name, const char* icon = nullptr)
{
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    if (icon)
        action->setIcon(QIcon(QString::fromLatin1(icon)));
    return action;
}

// The label starts empty and gets its caption from retranslateUi. The font is copied, changed and
// set back because QWidget::font() gives read-only access.
QLabel* makeHeader(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumHeight(35);
    QFont font = label->font();
    font.setPointSize(10);
    font.setBold(false);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The context "TuvoAppClass" and the source string together form the lookup key in the translation
// files. Changing either one makes Qt fall back to the source text.
QString text(const char* source)
{
    return QCoreApplication::translate("TuvoAppClass", source);
}

} // namespace

void TuvoAppClass::setupUi(QMainWindow* window)
{
    window->setObjectName(QStringLiteral("TuvoAppClass"));
    window->resize(1194, 673);
    window->setMinimumSize(0, 0);
    // Replaced at start-up by the application name.
    window->setWindowTitle(QStringLiteral("Vandrel"));
    window->setWindowIcon(QIcon(QStringLiteral(":/TuvoApp/Resources/Vandrel.png")));

    actionProgramm = makeAction(window, "actionProgramm", ":/TuvoApp/Resources/ProgrammBtn.png");
    actionStart = makeAction(window, "actionStart", ":/TuvoApp/Resources/start.png");
    action_Open = makeAction(window, "action_Open", ":/TuvoApp/Resources/Open.png");
    action_Save = makeAction(window, "action_Save", ":/TuvoApp/Resources/Save.png");
    actionRead = makeAction(window, "actionRead", ":/TuvoApp/Resources/ReadBtn.png");
    actionSave_as_LAS_file = makeAction(window, "actionSave_as_LAS_file");
    actionRefresh = makeAction(window, "actionRefresh", ":/TuvoApp/Resources/Refresh.png");
    actionAbout = makeAction(window, "actionAbout");
    actionClear_memory = makeAction(window, "actionClear_memory", ":/TuvoApp/Resources/Erase.png");
    actionRead_memory_dump = makeAction(window, "actionRead_memory_dump");
    actionToolInfo = makeAction(window, "actionToolInfo");
    // A checkable action flips its own check mark when triggered. actionEn starts checked and
    // actionEn_2 unchecked.
    actionEn = makeAction(window, "actionEn");
    actionEn->setCheckable(true);
    actionEn->setChecked(true);
    actionEn_2 = makeAction(window, "actionEn_2");
    actionEn_2->setCheckable(true);
    actionSave_as_TAB_file = makeAction(window, "actionSave_as_TAB_file");
    actionSave_as_BSP_file = makeAction(window, "actionSave_as_BSP_file");
    // The tool bar's Read and Start show only while gauges are selected;
    // the Device menu's stay, greyed until then, so they can be found.
    actionReadGauges = makeAction(window, "actionReadGauges", ":/TuvoApp/Resources/ReadBtn.png");
    actionStartGauges = makeAction(window, "actionStartGauges", ":/TuvoApp/Resources/start.png");

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    horizontalLayout = new QHBoxLayout(centralWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(6, 6, 6, 6);

    // Created without a parent, since centralWidget already has its layout; addLayout below adopts
    // it. The widgets inside get centralWidget as their parent directly.
    verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    header_tool = makeHeader(centralWidget, "header_tool");
    verticalLayout_3->addWidget(header_tool);
    tools = new ToolList(centralWidget);
    tools->setObjectName(QStringLiteral("tools"));
    verticalLayout_3->addWidget(tools);
    // The stretch factors 3 and 10 share out the width. At 1194 pixels, 12 go to the margins and 6
    // to the spacing, so the remaining 1176 split into about 271 for the tools and 905 for the
    // editor, as far as the panes' own size limits allow.
    horizontalLayout->addLayout(verticalLayout_3, 3);

    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    header_cyclo = makeHeader(centralWidget, "header_cyclo");
    verticalLayout->addWidget(header_cyclo);
    cycloEditor = new CycloGrammaEditor(centralWidget);
    cycloEditor->setObjectName(QStringLiteral("cycloEditor"));
    verticalLayout->addWidget(cycloEditor);
    horizontalLayout->addLayout(verticalLayout, 10);
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menu_File = new QMenu(menuBar);
    menu_File->setObjectName(QStringLiteral("menu_File"));
    menuService = new QMenu(menuBar);
    menuService->setObjectName(QStringLiteral("menuService"));
    menuSettings = new QMenu(menuBar);
    menuSettings->setObjectName(QStringLiteral("menuSettings"));
    menuLanguage = new QMenu(menuSettings);
    menuLanguage->setObjectName(QStringLiteral("menuLanguage"));
    menu_About = new QMenu(menuBar);
    menu_About->setObjectName(QStringLiteral("menu_About"));
    window->setMenuBar(menuBar);

    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);

    mainToolBar = new QToolBar(window);
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    // These three settings together pin the bar to the top edge: it can be neither dragged,
    // floated nor docked at another side.
    mainToolBar->setMovable(false);
    mainToolBar->setFloatable(false);
    mainToolBar->setAllowedAreas(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);

    plotWidget = new QDockWidget(window);
    // QMainWindow::saveState and restoreState recognise docks and tool bars by object name, so a
    // renamed one no longer matches a layout saved earlier.
    plotWidget->setObjectName(QStringLiteral("plotWidget"));
    // Has no parent at first; setWidget makes the dock its owner.
    dockWidgetContents = new QWidget;
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    plotWidget->setWidget(dockWidgetContents);
    window->addDockWidget(Qt::BottomDockWidgetArea, plotWidget);

    // A menu appears in a bar or in another menu through its menuAction, whose text is the menu's
    // title. The entries are therefore blank until retranslateUi sets the titles. The order of
    // these calls is the order on screen.
    menuBar->addAction(menu_File->menuAction());
    menuBar->addAction(menuService->menuAction());
    menuBar->addAction(menuSettings->menuAction());
    menuBar->addAction(menu_About->menuAction());
    menu_File->addAction(action_Open);
    menu_File->addAction(action_Save);
    menu_File->addAction(actionSave_as_LAS_file);
    menu_File->addAction(actionSave_as_TAB_file);
    menu_File->addAction(actionSave_as_BSP_file);
    // The menu has its own Read and Start actions because visibility and enabled state belong to
    // the QAction. Hiding the tool bar's pair would otherwise hide these entries too.
    menuService->addAction(actionReadGauges);
    menuService->addAction(actionStartGauges);
    menuService->addAction(actionRead_memory_dump);
    menuService->addAction(actionClear_memory);
    menuService->addSeparator();
    menuService->addAction(actionToolInfo);
    menuSettings->addAction(menuLanguage->menuAction());
    menu_About->addAction(actionAbout);
    mainToolBar->addAction(action_Open);
    mainToolBar->addAction(actionRead);
    mainToolBar->addAction(actionStart);
    mainToolBar->addSeparator();

    // Must stay last: it dereferences the actions, headers, menus and tool bar created above
    // without checking for null.
    retranslateUi(window);
}

// Leaves the window title alone, so the name put there at start-up survives a change of language.
void TuvoAppClass::retranslateUi(QMainWindow*)
{
    actionProgramm->setText(text("Programm"));
    actionProgramm->setToolTip(text("Programm"));
    actionStart->setText(text("Start"));
    actionStart->setToolTip(text("Start work"));
    actionStartGauges->setText(text("Start work"));
    // The commands that talk to gauges take Ctrl: a stray letter typed
    // beside the editor must not erase a gauge's memory.
    actionStartGauges->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // The ampersand marks the letter that picks the entry with the keyboard while its menu is
    // open. It is separate from the shortcut set next, which works without opening the menu.
    action_Open->setText(text("&Open"));
    // A bare letter triggers the action while the window is active, unless the focused widget
    // claims the key for itself, as Qt's text inputs do. The letter is a literal, so it stays the
    // same in each language.
    action_Open->setShortcut(QKeySequence(QStringLiteral("O")));
    action_Save->setText(text("&Save"));
    action_Save->setShortcut(QKeySequence(QStringLiteral("S")));
    // No tool tip is set, so Qt derives the tool bar's tip from this text.
    actionRead->setText(text("Read"));
    actionReadGauges->setText(text("Read data"));
    actionReadGauges->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // In the source texts the File menu uses the distinct mnemonics O, S, A and T. A translation
    // that repeats a letter makes the key step between the matching entries instead of triggering
    // one.
    actionSave_as_LAS_file->setText(text("Save &as LAS file"));
    actionSave_as_LAS_file->setShortcut(QKeySequence(QStringLiteral("A")));
    actionRefresh->setText(text("Refresh"));
    actionRefresh->setToolTip(text("Refresh tool list"));
    actionAbout->setText(text("About"));
    actionClear_memory->setText(text("Clean memory"));
    actionClear_memory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    actionRead_memory_dump->setText(text("Read memory dump"));
    actionRead_memory_dump->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    actionToolInfo->setText(text("Tool information"));
    actionEn->setText(text("English"));
    // Not passed through text(), so it reads the same whatever the language.
    actionEn_2->setText(QStringLiteral("en"));
    actionSave_as_TAB_file->setText(text("Save as &TAB file"));
    actionSave_as_BSP_file->setText(text("Save as BSP file"));
    header_tool->setText(text("Tools"));
    header_cyclo->setText(text("Cyclogramma"));
    // Setting a title also updates the entry shown in the menu bar or, for menuLanguage, in the
    // Settings menu.
    menu_File->setTitle(text("&File"));
    menuService->setTitle(text("Device"));
    menuSettings->setTitle(text("Settings"));
    menuLanguage->setTitle(text("Language"));
    menu_About->setTitle(text("&Help"));
    // The bar does not display this title itself; it names the bar in the main window's context
    // menu for showing and hiding bars and docks.
    mainToolBar->setWindowTitle(text("Tool bar"));
}
