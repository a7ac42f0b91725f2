/*
 * Defines the shared captions and messages, each holding the translation found for its English
 * source text. The lookups use the QObject context, so a translation filed under another class is
 * not found, and a text without a translation stays in English. The strings are const, so
 * installing another translator later does not change them. C++ leaves the order of initialisation
 * between source files open, so static objects elsewhere must not read them while they are being
 * built themselves.
 */
#include "model/InterfaceText.h"

#include <QObject>

// Built once, when this deliverable's static data are initialised: a driver
// loaded after the translator is installed holds that language's texts.
namespace InterfaceText {
const QString NoAvailableTool = QObject::tr("No available tool");
const QString SearchTool = QObject::tr("Search tool");
const QString OpenDirectory = QObject::tr("Open Directory");
const QString ToolIsNotRunning = QObject::tr("Tool is not running");
// The open parenthesis belongs to the source text, so a translation has to end in a way that more
// text can follow.
const QString ToolIsRunningStart = QObject::tr("Tool is running (start: ");
const QString ToolIsEmpty = QObject::tr("Tool is empty");
const QString ToolList = QObject::tr("Tool List");
const QString CycloTable = QObject::tr("Cyclo Table");
// The source text is the lookup key, spelling included: changing a letter here without changing
// the translation files loses the translation.
const QString ParametrField = QObject::tr("Parametr Field");
const QString PlotPanel = QObject::tr("Plot Panel");
const QString Duration = QObject::tr("Duration");
const QString Days = QObject::tr("Days");
const QString Hours = QObject::tr("Hours");
const QString Minutes = QObject::tr("Minutes");
const QString Warning = QObject::tr("Warning");
const QString Error = QObject::tr("Error");
const QString AllDataWillBeDeleted = QObject::tr("All data will be deleted.\nDo you want to continue?");
// The line break is part of the key too, and here it is \r\n where the other two-line messages
// have \n.
const QString CycloTableNotFilled = QObject::tr("Cyclo table has not been filled\r\nor cyclo size is big");
const QString DurationShouldNotBeZero = QObject::tr("Duration should not be zero");
const QString CycloWriteError = QObject::tr("Cyclo write error");
const QString InsertRowAfterCurrent = QObject::tr("Insert Row After Current");
const QString InsertRowBeforeCurrent = QObject::tr("Insert Row Before Current");
const QString InsertNewRow = QObject::tr("Insert new Row");
const QString DeleteRow = QObject::tr("Delete Row");
const QString OnOff = QObject::tr("On/Off");
const QString SampleIntervalS = QObject::tr("Sample interval, s");
const QString Sampling = QObject::tr("Sampling");
const QString Interval = QObject::tr("Interval");
const QString Seconds = QObject::tr("s");
const QString ToolIsWork = QObject::tr("Tool is WORK");
const QString EraseFlash = QObject::tr("Erase FLASH");
const QString ReadDumpOfMemory = QObject::tr("Read dump of memory");
const QString ReadingDataFromFile = QObject::tr("Reading data from file");
const QString CalibratingData = QObject::tr("Calibrating data");
const QString TimeSinchronizeError = QObject::tr("Time sinchronize error");
const QString TimeSinchronizeErrorBigDifference = QObject::tr("Time sinchronize error\nbig time difference");
const QString ReadData = QObject::tr("Read data");
const QString NoData = QObject::tr("No data");
const QString OpenFile = QObject::tr("Open File");
const QString DataFiles = QObject::tr("Data Files (");
const QString ToolHasNotBeenProgrammed = QObject::tr("The tool has not been programmed");
const QString Status = QObject::tr("status");
const QString Work = QObject::tr("Work");
const QString Ready = QObject::tr("Ready");
// Shares source text and context with Error, so both get the same translation; telling them apart
// would take a disambiguation argument to tr().
const QString StatusError = QObject::tr("Error");
const QString Power = QObject::tr("Power");
const QString MilliAmpHours = QObject::tr("mA*H");
const QString Flash = QObject::tr("Flash");
const QString Continuous = QObject::tr("Continuous");
} // namespace InterfaceText
