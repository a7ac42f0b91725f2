# The gauge views of the main window (tool list, tool row, tool identity
# window, cyclogram editor) and the export wizards. Kept apart from the window itself so that the
# tests link these views without the whole program.
include_guard(GLOBAL)

add_library(vandrel_widgets STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ArchivePanel.cpp ${CMAKE_CURRENT_LIST_DIR}/ArchivePanel.h
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveSettingsDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/ArchiveSettingsDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/BackgroundExport.cpp ${CMAKE_CURRENT_LIST_DIR}/BackgroundExport.h
    ${CMAKE_CURRENT_LIST_DIR}/CheckBoxCell.cpp ${CMAKE_CURRENT_LIST_DIR}/CheckBoxCell.h
    ${CMAKE_CURRENT_LIST_DIR}/CycloGrammaEditor.cpp ${CMAKE_CURRENT_LIST_DIR}/CycloGrammaEditor.h
    ${CMAKE_CURRENT_LIST_DIR}/CycloProgramRules.cpp ${CMAKE_CURRENT_LIST_DIR}/CycloProgramRules.h
    ${CMAKE_CURRENT_LIST_DIR}/DataPackDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/DataPackDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/ExportBSPDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/ExportBSPDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/ExportCsvDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/ExportCsvDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/ExportDialogBase.cpp ${CMAKE_CURRENT_LIST_DIR}/ExportDialogBase.h
    ${CMAKE_CURRENT_LIST_DIR}/ExportTabDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/ExportTabDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/LasDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/LasDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/LogSource.h
    ${CMAKE_CURRENT_LIST_DIR}/GaugeHeaderText.cpp ${CMAKE_CURRENT_LIST_DIR}/GaugeHeaderText.h
    ${CMAKE_CURRENT_LIST_DIR}/JobLogPanel.cpp ${CMAKE_CURRENT_LIST_DIR}/JobLogPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/ProgramFileActions.cpp ${CMAKE_CURRENT_LIST_DIR}/ProgramFileActions.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolInfoDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolInfoDlg.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolList.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolList.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolWidget.h
    ${CMAKE_CURRENT_LIST_DIR}/UserDialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/UserDialogs.h
    ${CMAKE_CURRENT_LIST_DIR}/WorkStateText.cpp ${CMAKE_CURRENT_LIST_DIR}/WorkStateText.h
)
target_include_directories(vandrel_widgets PUBLIC ${PROJECT_SOURCE_DIR}/app)
target_link_libraries(vandrel_widgets PUBLIC vandrel_core vandrel_model vandrel_texts Qt5::Widgets PRIVATE Qt5::Concurrent)
