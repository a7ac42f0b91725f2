#pragma once

#include <QCoreApplication>
#include <QString>

class QwtPlot;

// Saving a plot as the operator asks for it: a file name from the save
// dialog (PNG, PDF or SVG), the image written, and a failure said in a
// message box and in the log. Each plot keeps the folder it saved to last.
class PlotSaveDialog
{
    Q_DECLARE_TR_FUNCTIONS(PlotSaveDialog)

public:
    // The entry of a plot's context menu.
    static QString menuText();
    // baseName is the file name offered, without suffix; folder is updated.
    static void saveAs(QwtPlot* plot, const QString& baseName, QString* folder);
};
