#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QwtPlot;

// Saves what a plot shows, at the plot's size, as PNG, PDF or SVG by the
// file's suffix. QwtPlotRenderer::renderDocument reports no failure, so the
// plot is rendered here into a painter whose begin and end are checked, and
// the file goes through QSaveFile: a failed save leaves no half file behind.
class PlotImageWriter
{
    Q_DECLARE_TR_FUNCTIONS(PlotImageWriter)

public:
    static bool write(QwtPlot* plot, const QString& path, QString* error);

    // File-dialog filters of the formats write() knows, PNG first.
    static QStringList nameFilters();
    // The suffix a filter of nameFilters() stands for ("png", "pdf", "svg").
    static QString suffixOf(const QString& nameFilter);
};
