/*
 * Asks for a file name and has PlotImageWriter save the plot under it. saveAs() opens the dialog
 * in the caller's folder, or in the documents folder when there is none yet, and stores the chosen
 * folder before writing, so it is kept even when the save fails.
 */
#include "plot/PlotSaveDialog.h"

#include "model/DiagLog.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"
#include "plot/PlotImageWriter.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <qwt_plot.h>

QString PlotSaveDialog::menuText()
{
    return tr("Save plot as...");
}

void PlotSaveDialog::saveAs(QwtPlot* plot, const QString& baseName, QString* folder)
{
    const QStringList filters = PlotImageWriter::nameFilters();
    QString filter = filters.first();
    const QString start =
        folder->isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : *folder;
    QString path = QFileDialog::getSaveFileName(plot,
                                                tr("Save plot"),
                                                QDir(start).filePath(baseName + QStringLiteral(".png")),
                                                filters.join(QStringLiteral(";;")),
                                                &filter);
    if (path.isEmpty())
        return;
    // The name "run1" with the PDF filter chosen becomes "run1.pdf"; "run1.dat" stays as it is,
    // and write() refuses it with a message.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + PlotImageWriter::suffixOf(filter);
    *folder = QFileInfo(path).absolutePath();
    QString error;
    if (!PlotImageWriter::write(plot, path, &error)) {
        DiagLog::plain(Q_FUNC_INFO) << error;
        QMessageBox::warning(plot, trUse(InterfaceText::Error), error);
    }
}
