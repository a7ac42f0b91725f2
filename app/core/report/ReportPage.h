#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

class QPagedPaintDevice;
class QPainter;
class ReportPlot;

// Lays the report out top to bottom on the pages of a paged device:
// headings, paragraphs, tables with wrapped cells and plots, starting a new
// page when the next piece does not fit, with the page number at the foot.
class ReportPage
{
public:
    // painter is active on device.
    ReportPage(QPainter& painter, QPagedPaintDevice& device, const QString& footer);

    void title(const QString& text);
    // A heading stays with the next lines: a page that has little room left
    // is ended first.
    void heading(const QString& text);
    void paragraph(const QString& text, bool bold = false);
    void bullets(const QStringList& lines);
    // widths are shares of the page's width; the first row is the header.
    void table(const QVector<QStringList>& rows, const QVector<double>& widths);
    void plot(const ReportPlot& plot, double heightShare);
    void space(double points);
    // Ends the last page's footer.
    void finish();

private:
    double points(double value) const { return value * m_pt; }
    double textHeight(const QString& text, const QFont& font, double width) const;
    void ensure(double height);
    void newPage();
    void footer();

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    QString m_footer;
    double m_pt = 1.0;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_y = 0.0;
    int m_page = 1;
    QFont m_font;
};
