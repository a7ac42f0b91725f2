#pragma once

#include "model/IDataLog.h"
#include "model/LogColumn.h"

#include <QVector>
#include <qwt_series_data.h>

#include <functional>

// The samples [begin, end) of one log channel against time (milliseconds),
// as Qwt sees them: not every sample, but for each pixel column of the
// current x scale the first, lowest, highest and last sample that falls in
// it. Drawn as a line this looks exactly like the full series, a single
// spike stays visible, and the cost of a replot depends on the canvas width
// instead of the log length. Once a view holds no more samples than the
// envelope would, it hands over every sample in view.
//
// Points are log indices, so the values always come from the log itself.
// The only thing kept besides them is the index of the lowest and highest
// sample of every block of 256 samples, so that a column spanning thousands
// of samples is mostly answered from whole blocks.
class EnvelopeSeriesData : public QwtSeriesData<QPointF>
{
public:
    // pixelColumns answers the width of the canvas the series is drawn on.
    EnvelopeSeriesData(DataLogPtr log, int channel, int begin, int end, std::function<int()> pixelColumns);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    // Qwt calls this with the current scales before every replot.
    void setRectOfInterest(const QRectF& rect) override;

    // Moves the curve along the time axis (a gauge clock's correction).
    void setTimeShift(double seconds);

    int begin() const { return m_begin; }
    int end() const { return m_end; }

private:
    double x(int index) const { return (m_time.at(index) + m_shift) * 1000.0; }
    int firstAtOrAfter(double x, int from, int to) const;
    int firstAfter(double x, int from, int to) const;
    void appendColumn(int from, int to);
    template <typename Read> void appendColumn(const Read& read, int from, int to);
    template <typename Read> void scanBlocks(const Read& read);
    void appendIndex(int index);

    DataLogPtr m_log;
    LogColumn m_time;
    LogColumn m_value;
    double m_shift = 0.0;
    int m_begin;
    int m_end;
    std::function<int()> m_pixelColumns;
    // Binary search needs times that never go backwards; a series whose times
    // do is handed over whole, in index order.
    bool m_timeAscending = true;
    QRectF m_bounds;
    QVector<int> m_blockLowest;
    QVector<int> m_blockHighest;
    QVector<int> m_points;
};
