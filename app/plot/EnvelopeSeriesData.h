#pragma once

#include "model/IDataLog.h"
#include "model/LogColumn.h"
#include "plot/EnvelopePyramid.h"

#include <QFuture>
#include <QVector>
#include <qwt_series_data.h>

#include <atomic>
#include <functional>
#include <memory>

// The samples [begin, end) of one log channel against time (milliseconds),
// as Qwt sees them: not every sample, but for each pixel column of the
// current x scale the first, lowest, highest and last sample that falls in
// it. Drawn as a line this looks exactly like the full series, a single
// spike stays visible, and the cost of a replot depends on the canvas width
// instead of the log length. Once a view holds no more samples than the
// envelope would, it hands over every sample in view.
//
// Points are log indices, so the values always come from the log itself.
// The extremes of a column come from a pyramid of block extremes (see
// EnvelopePyramid), and the times are checked to run forward, in one scan of
// the series. A long series is scanned on a thread of the global pool, so
// that showing a log of millions of samples does not wait for it; until the
// scan is done every column is read sample by sample and times are taken to
// run forward. scanned() tells when it is done: the next replot uses it.
//
// The points of a view are found when Qwt first asks for them, as it draws,
// not when it sets the view: a replot that only updates the axes costs
// nothing, and a series that is scanned meanwhile is drawn from its scan.
class EnvelopeSeriesData : public QwtSeriesData<QPointF>
{
public:
    // Series up to this many samples are scanned at once, in the constructor.
    static constexpr int ScanInPlace = 1 << 16;

    // pixelColumns answers the width of the canvas the series is drawn on.
    EnvelopeSeriesData(DataLogPtr log, int channel, int begin, int end, std::function<int()> pixelColumns);
    // An unfinished scan is told to stop; it ends on its own thread.
    ~EnvelopeSeriesData() override;

    size_t size() const override;
    QPointF sample(size_t i) const override;
    // Waits for the scan when it is not done yet.
    QRectF boundingRect() const override;

    // Qwt calls this with the current scales before every replot; the points
    // are found on the next size() or sample().
    void setRectOfInterest(const QRectF& rect) override;

    // Moves the curve along the time axis (a gauge clock's correction).
    void setTimeShift(double seconds);

    // pixelRows answers the height of the canvas. With it, a column whose
    // samples lie between its first and last (within half a pixel row) is
    // handed over as those two, and its last goes too when the next
    // column's first lies within half a row of it: the line still passes
    // within half a pixel of every sample, and the smooth channels of a
    // gauge draw with a quarter of the points; drawing them is most of what
    // a replot costs. Without it every column gives its first, lowest,
    // highest and last sample.
    void setPixelRows(std::function<int()> pixelRows);

    // True when the points of the view are column envelopes, false when
    // they are every sample in view.
    bool handsEnvelope() const;

    int begin() const { return m_begin; }
    int end() const { return m_end; }
    const IDataLog& log() const { return *m_log; }
    int channel() const { return m_channel; }
    double value(int index) const { return m_value.at(index); }
    // The time of a sample as drawn: milliseconds, shifted.
    double x(int index) const { return (m_time.at(index) + m_shift) * 1000.0; }

    // The index of [begin, end) whose time lies nearest x (milliseconds,
    // shifted as drawn), found by binary search; -1 when x lies more than
    // tolerance before the first sample or after the last, or when the
    // times go backwards and cannot be searched.
    int nearest(double x, double tolerance) const;

    // Finished once the scan is done (at once for a series scanned in
    // place); the points found next use it.
    QFuture<void> scanned() const { return m_scanning; }
    // True once the scan is done and taken up.
    bool usesPyramid() const { return m_scan != nullptr; }

private:
    // What the scan finds.
    struct Scan
    {
        EnvelopePyramid pyramid;
        // Binary search needs times that never go backwards; a series whose
        // times do is handed over whole, in index order.
        bool timeAscending = true;
        double earliest = 0.0;
        double latest = 0.0;
    };
    using ScanPtr = std::shared_ptr<const Scan>;

    static ScanPtr scan(const DataLogPtr& log, int channel, int begin, int end, const std::atomic<bool>& stop);
    // Takes the scan's result once it is there.
    void adoptScan() const;
    void take(ScanPtr found) const;
    bool timeAscending() const { return !m_scan || m_scan->timeAscending; }
    // The points of the view set last.
    const QVector<int>& points() const;
    void findPoints() const;
    // The view of the whole series, before Qwt sets one.
    QRectF spanRect() const;

    int firstAtOrAfter(double x, int from, int to) const;
    int firstAfter(double x, int from, int to) const;
    // The first index of [from, to) that is not before(), to when all are.
    template <typename Before> int search(const Before& before, double bound, int from, int to) const;
    // flat: half a pixel row in values. droppable: the last point of the
    // column before, when it may go. Returns this column's.
    int appendColumn(int from, int to, double flat, int droppable) const;
    void appendIndex(int index) const;

    DataLogPtr m_log;
    int m_channel;
    LogColumn m_time;
    LogColumn m_value;
    double m_shift = 0.0;
    int m_begin;
    int m_end;
    std::function<int()> m_pixelColumns;
    std::function<int()> m_pixelRows;
    std::shared_ptr<std::atomic<bool>> m_stop;
    QFuture<ScanPtr> m_scanning;
    QRectF m_rect;
    // Taken up by the first look after the scan is done.
    mutable ScanPtr m_scan;
    mutable bool m_pointsFound = false;
    mutable bool m_envelope = false;
    mutable QVector<int> m_points;
};
