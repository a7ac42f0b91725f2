/*
 * Places text, tables and plots below each other on a paged device, in device units. m_y is the
 * top of the free room on the current page: a method measures its piece, calls ensure() for that
 * height, draws at m_y and moves m_y on. Methods that change the font set m_font again, so the
 * next one starts from the body font. A footer is drawn when its page is left, which is why
 * finish() is needed for the last page.
 */
#include "report/ReportPage.h"

#include "report/ReportPlot.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double BodyPoints = 9.0;
constexpr double FooterPoints = 7.0;
const QColor RuleColor(0x99, 0x99, 0x99);
const QColor HeaderFill(0xee, 0xee, 0xee);

} // namespace

// A point is 1/72 inch, so at 300 dpi m_pt is about 4.17 device units. Width and height are read
// once here; a later change of the device's layout would go unnoticed.
ReportPage::ReportPage(QPainter& painter, QPagedPaintDevice& device, const QString& footer)
    : m_painter(painter)
    , m_device(device)
    , m_footer(footer)
    , m_pt(device.logicalDpiX() / 72.0)
    , m_width(device.width())
    , m_height(device.height())
{
    m_font = QFont(QStringLiteral("DejaVu Sans"));
    m_font.setPointSizeF(BodyPoints);
    // No ligatures: "fi" drawn as one glyph comes out of the PDF as a
    // character that a search for "file" does not find.
    m_font.setStyleStrategy(QFont::PreferNoShaping);
    m_painter.setFont(m_font);
}

double ReportPage::textHeight(const QString& text, const QFont& font, double width) const
{
    // Measured with the device's own resolution; screen metrics would give heights that do not fit
    // the drawn text. The huge height lets the text wrap over as many lines as it needs.
    const QFontMetricsF metrics(font, &m_device);
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
}

void ReportPage::footer()
{
    QFont font = m_font;
    font.setPointSizeF(FooterPoints);
    m_painter.save();
    m_painter.setFont(font);
    m_painter.setPen(Qt::darkGray);
    const double line = QFontMetricsF(font, &m_device).height();
    const QRectF band(0, m_height - line, m_width, line);
    m_painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, m_footer);
    m_painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_page));
    m_painter.restore();
}

void ReportPage::newPage()
{
    // The footer must be drawn before the device moves on, while m_page still has the old number.
    footer();
    m_device.newPage();
    ++m_page;
    m_y = 0.0;
}

void ReportPage::ensure(double height)
{
    // The 14 points at the foot are kept for the footer. At m_y = 0 no new page is started, so a
    // piece taller than a page does not leave an empty one before it.
    const double usable = m_height - points(14.0);
    if (m_y > 0.0 && m_y + height > usable)
        newPage();
}

void ReportPage::title(const QString& text)
{
    QFont font = m_font;
    font.setPointSizeF(16.0);
    font.setBold(true);
    const double height = textHeight(text, font, m_width);
    ensure(height);
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    m_painter.drawText(QRectF(0, m_y, m_width, height), Qt::TextWordWrap, text);
    m_y += height + points(6.0);
    m_painter.setFont(m_font);
}

void ReportPage::heading(const QString& text)
{
    QFont font = m_font;
    font.setPointSizeF(12.0);
    font.setBold(true);
    const double height = textHeight(text, font, m_width);
    // The heading and a few lines or the top of a plot after it.
    ensure(height + points(80.0));
    m_y += points(6.0);
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    m_painter.drawText(QRectF(0, m_y, m_width, height), Qt::TextWordWrap, text);
    m_y += height + points(2.0);
    m_painter.setPen(QPen(RuleColor, points(0.5)));
    m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
    m_y += points(4.0);
    m_painter.setFont(m_font);
}

void ReportPage::paragraph(const QString& text, bool bold)
{
    QFont font = m_font;
    font.setBold(bold);
    const double height = textHeight(text, font, m_width);
    ensure(height);
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    m_painter.drawText(QRectF(0, m_y, m_width, height), Qt::TextWordWrap, text);
    m_y += height + points(3.0);
    m_painter.setFont(m_font);
}

void ReportPage::bullets(const QStringList& lines)
{
    const double indent = points(10.0);
    for (const QString& text : lines) {
        const double height = textHeight(text, m_font, m_width - indent);
        // Room is asked for line by line, so a long list can go on over the page's end but a
        // single line is not split.
        ensure(height);
        m_painter.setPen(Qt::black);
        m_painter.drawText(QRectF(0, m_y, indent, height), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("•"));
        m_painter.drawText(QRectF(indent, m_y, m_width - indent, height), Qt::TextWordWrap, text);
        m_y += height + points(1.5);
    }
    m_y += points(2.0);
}

void ReportPage::table(const QVector<QStringList>& rows, const QVector<double>& widths)
{
    const double pad = points(2.5);
    double total = 0.0;
    for (const double w : widths)
        total += w;
    QVector<double> columns;
    // Shares of 1 and 3 give a quarter and three quarters of the width. The number of shares sets
    // the number of columns; cells beyond it are not drawn.
    for (const double w : widths)
        columns << w / total * m_width;
    QFont bold = m_font;
    bold.setBold(true);
    // The tallest wrapped cell decides the row's height. value() gives an empty string for a
    // missing cell, so short rows are allowed.
    const auto rowHeight = [&](const QStringList& row, const QFont& font) {
        double height = 0.0;
        for (int c = 0; c < columns.size(); ++c)
            height = std::max(height, textHeight(row.value(c), font, columns.at(c) - 2 * pad));
        return height + 2 * pad;
    };
    // Does not look for room itself: the loop below calls ensure() before it.
    const auto drawRow = [&](const QStringList& row, bool header) {
        const QFont& font = header ? bold : m_font;
        const double height = rowHeight(row, font);
        if (header)
            m_painter.fillRect(QRectF(0, m_y, m_width, height), HeaderFill);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        double x = 0.0;
        for (int c = 0; c < columns.size(); ++c) {
            m_painter.drawText(
                QRectF(x + pad, m_y + pad, columns.at(c) - 2 * pad, height - 2 * pad), Qt::TextWordWrap, row.value(c));
            x += columns.at(c);
        }
        m_y += height;
        m_painter.setPen(QPen(RuleColor, points(0.4)));
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        m_painter.setFont(m_font);
    };
    for (int r = 0; r < rows.size(); ++r) {
        if (r == 0) {
            // The header asks for room for the first data row as well, so it does not stand alone
            // at the foot of a page.
            ensure(rowHeight(rows.at(0), bold) + (rows.size() > 1 ? rowHeight(rows.at(1), m_font) : 0.0));
            drawRow(rows.at(0), true);
            continue;
        }
        // ensure() does not say whether it began a page; the changed page number does.
        const int page = m_page;
        ensure(rowHeight(rows.at(r), m_font));
        // A table that goes on on a new page repeats its header there.
        if (m_page != page)
            drawRow(rows.at(0), true);
        drawRow(rows.at(r), false);
    }
    m_y += points(6.0);
}

void ReportPage::plot(const ReportPlot& plot, double heightShare)
{
    const double height = m_height * heightShare;
    ensure(height);
    plot.draw(m_painter, QRectF(0, m_y, m_width, height));
    // The plot takes its font family from the painter and sets its own size; the body font is set
    // again for what follows.
    m_painter.setFont(m_font);
    m_y += height + points(8.0);
}

void ReportPage::space(double value)
{
    // Moves the position without asking for room; the next piece does that.
    m_y += points(value);
}

void ReportPage::finish()
{
    footer();
}
