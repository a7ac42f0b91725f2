/*
 * Draws a plot into an image file and puts it in place once every step has succeeded. write()
 * picks a format function by the suffix, opens a QSaveFile and passes it on; the format function
 * sets up a paint device of the plot's size and draws through render(). A step that fails ends the
 * save with a message in *error, and the file is committed last. nameFilters() and suffixOf() let
 * a file dialog offer the same formats.
 */
#include "plot/PlotImageWriter.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

namespace {

// The plot is drawn at its on-screen size in all formats, so that lines,
// fonts and the per-pixel envelope of the curves look as they do on screen.
constexpr int ScreenDpi = 96;

void render(QwtPlot* plot, QPainter* painter, const QRectF& rect)
{
    QwtPlotRenderer renderer;
    renderer.render(plot, painter, rect);
}

bool writePng(QwtPlot* plot, QIODevice* file)
{
    QImage image(plot->size(), QImage::Format_ARGB32);
    // The image is null when its memory cannot be had, and a painter cannot begin on it.
    if (image.isNull())
        return false;
    image.fill(Qt::white);
    QPainter painter;
    if (!painter.begin(&image))
        return false;
    render(plot, &painter, QRectF(image.rect()));
    // The painter has to finish before the image is encoded; when end() fails, nothing is saved.
    return painter.end() && image.save(file, "PNG");
}

bool writePdf(QwtPlot* plot, QIODevice* file)
{
    QPdfWriter writer(file);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setResolution(ScreenDpi);
    // A point is 1/72 inch: 960 pixels at 96 dpi are 10 inches, so 720 points, and the page is 960
    // units wide again at the writer's resolution.
    const QSizeF points = QSizeF(plot->size()) * 72.0 / ScreenDpi;
    if (!writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch)))
        return false;
    // Without margins, width() and height() below cover the whole page.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    render(plot, &painter, QRectF(0, 0, writer.width(), writer.height()));
    return painter.end();
}

bool writeSvg(QwtPlot* plot, QIODevice* file)
{
    QSvgGenerator generator;
    generator.setOutputDevice(file);
    generator.setResolution(ScreenDpi);
    generator.setSize(plot->size());
    generator.setViewBox(QRect(QPoint(0, 0), plot->size()));
    generator.setTitle(plot->windowTitle());
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    render(plot, &painter, QRectF(QPointF(0, 0), QSizeF(plot->size())));
    return painter.end();
}

} // namespace

bool PlotImageWriter::write(QwtPlot* plot, const QString& path, QString* error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool (*writeFormat)(QwtPlot*, QIODevice*) = nullptr;
    if (suffix == QLatin1String("png"))
        writeFormat = writePng;
    else if (suffix == QLatin1String("pdf"))
        writeFormat = writePdf;
    else if (suffix == QLatin1String("svg"))
        writeFormat = writeSvg;
    else {
        *error = tr("Cannot save the plot as %1: the name must end in .png, .pdf or .svg").arg(path);
        return false;
    }
    if (plot->size().isEmpty()) {
        *error = tr("Cannot save the plot as %1: the plot has no size yet").arg(path);
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (!writeFormat(plot, &file)) {
        // The reason is taken before cancelWriting(), which sets an error of its own on the file.
        // When the file reports none, the drawing itself failed.
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : tr("drawing it as %1 failed").arg(suffix.toUpper());
        file.cancelWriting();
        *error = tr("Cannot save the plot as %1: %2").arg(path, reason);
        return false;
    }
    if (!file.commit()) {
        *error = tr("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QStringList PlotImageWriter::nameFilters()
{
    return {tr("PNG image (*.png)"), tr("PDF document (*.pdf)"), tr("SVG drawing (*.svg)")};
}

QString PlotImageWriter::suffixOf(const QString& nameFilter)
{
    // In "PNG image (*.png)" the star is at 11 and the bracket at 16, so 3 characters from 13 on
    // give "png". A filter without "*." gives an empty string.
    const int star = nameFilter.lastIndexOf(QLatin1String("*."));
    const int close = nameFilter.lastIndexOf(QLatin1Char(')'));
    if (star < 0 || close < star)
        return QString();
    return nameFilter.mid(star + 2, close - star - 2);
}
