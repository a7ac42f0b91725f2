#pragma once

#include <QByteArray>

// Function signatures that open some diagnostic lines. They are the names
// under which these lines have always been logged: field engineers' log
// searches and the tests look for them, so they stay as they are even where
// the code that writes the line now has another name or lives elsewhere.
// Lines written by the function they name use Q_FUNC_INFO instead.
namespace DiagSignature {
inline constexpr char ToolListAppend[] = "void ToolList::append(IDeviceId)";
inline constexpr char ToolListDeviceFound[] = "void ToolList::onDeviceFound(IDeviceId)";
inline constexpr char ToolListDeviceRemove[] = "void ToolList::onDeviceRemove(IDeviceId)";
inline constexpr char EditorSelectedDevices[] = "void CycloGrammaEditor::setCurrentSelectedDevices(QList<IDeviceId>)";
inline constexpr char EditorAddBlock[] = "void CycloGrammaEditor::addBlock(IDeviceId)";
inline constexpr char EditorInsertStep[] = "void CycloGrammaEditor::insertStep(int, int)";
inline constexpr char EditorInsertAfter[] = "void CycloGrammaEditor::contextMenuInsertAfter(bool)";
inline constexpr char EditorInsertBefore[] = "void CycloGrammaEditor::contextMenuInsertBefore(bool)";
inline constexpr char EditorRemoveThis[] = "void CycloGrammaEditor::contextMenuRemoveThis(bool)";
inline constexpr char EditorInsertNew[] = "void CycloGrammaEditor::contextMenuInsertNew(bool)";
inline constexpr char ReadJobStart[] = "virtual void ReadJob::start()";
inline constexpr char ReadJobNextStep[] = "virtual void ReadJob::nextStep()";
inline constexpr char DumpJobStart[] = "virtual void DumpJob::start()";
inline constexpr char CyclogrammaIsEqual[] = "bool Cyclogramma::isEqual(const Cyclogramma&) const";
inline constexpr char ToolWidgetDevice[] = "IDevice* ToolWidget::device()";

// The drivers' lines name the model's own classes, which the shared code
// learns at run time: "<prefix><class>::<function>", e.g. "virtual bool " +
// "TuvoK1" + "::isNeeded(const QByteArray&)".
inline QByteArray member(const char* prefix, const char* className, const char* function)
{
    return QByteArray(prefix) + className + "::" + function;
}
} // namespace DiagSignature
