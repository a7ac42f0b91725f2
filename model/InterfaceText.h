/*
 * Declares the captions as external constants, so that the source files including it share the one
 * set defined in InterfaceText.cpp. A new text needs a line in both places: with the declaration
 * alone, code that uses it compiles but does not link.
 */
#pragma once

#include <QString>

// Captions and messages that more than one place shows.
namespace InterfaceText {
// extern matters here: a const at namespace scope is otherwise private to its source file, and the
// definitions would be invisible to the others.
extern const QString NoAvailableTool;
extern const QString SearchTool;
extern const QString OpenDirectory;
extern const QString ToolIsNotRunning;
// Ends in an open parenthesis, as DataFiles does, so it is a beginning to be completed and not a
// whole message.
extern const QString ToolIsRunningStart;
extern const QString ToolIsEmpty;
extern const QString ToolList;
extern const QString CycloTable;
extern const QString ParametrField;
extern const QString PlotPanel;
extern const QString Duration;
extern const QString Days;
extern const QString Hours;
extern const QString Minutes;
extern const QString Warning;
extern const QString Error;
extern const QString AllDataWillBeDeleted;
extern const QString CycloTableNotFilled;
extern const QString DurationShouldNotBeZero;
extern const QString CycloWriteError;
extern const QString InsertRowAfterCurrent;
extern const QString InsertRowBeforeCurrent;
extern const QString InsertNewRow;
extern const QString DeleteRow;
extern const QString OnOff;
extern const QString SampleIntervalS;
extern const QString Sampling;
extern const QString Interval;
extern const QString Seconds;
extern const QString ToolIsWork;
extern const QString EraseFlash;
extern const QString ReadDumpOfMemory;
extern const QString ReadingDataFromFile;
extern const QString CalibratingData;
extern const QString TimeSinchronizeError;
extern const QString TimeSinchronizeErrorBigDifference;
extern const QString ReadData;
extern const QString NoData;
extern const QString OpenFile;
extern const QString DataFiles;
extern const QString ToolHasNotBeenProgrammed;
extern const QString Status;
extern const QString Work;
extern const QString Ready;
extern const QString StatusError;
extern const QString Power;
extern const QString MilliAmpHours;
extern const QString Flash;
extern const QString Continuous;
} // namespace InterfaceText
