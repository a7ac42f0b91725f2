#pragma once

#include "model/IDataLog.h"
#include "plot/PlotAxis.h"
#include "text/TimeZoneChoice.h"

#include <QFutureWatcher>
#include <QList>
#include <QStringList>
#include <QVector>
#include <qwt_plot.h>

class CursorText;
class QwtPlotPicker;
class QwtPlotZoneItem;

// The chart of the plot panel: the visible channels of a log against
// calendar time, temperature on the left axis in blue and pressure on the
// right in red, cut into one curve per cyclogram step. A log of one visible
// channel (another gauge's table of pressures alone) draws it on its axis
// and leaves the other empty. Curves draw from a
// per-pixel envelope of the log, so the largest gauge logs replot quickly;
// the scans those envelopes come from run in the background, and the plot
// replots once they are done.
// Its context menu (outside the canvas, where the right button zooms out)
// saves the plot as PNG, PDF or SVG. Further logs (a second gauge in the
// same well) are drawn over the first in colours of their own; on request
// the left axis shows the pressure of each of them minus the first's, again
// in a colour of its own, and a note under the plot says why a log has none.
// A curve hidden (the temperatures while differences are shown) leaves the
// legend and comes back to it when shown again.
// While span picking is on, Shift with a left-button drag picks a span of
// time (a period to analyse) instead of zooming, and the span given by
// showSpan() is shaded.
class CombinedPlot : public QwtPlot
{
    Q_OBJECT

public:
    CombinedPlot();

    // Removes and deletes every curve, then replots.
    void clear();
    // Draws a log whose channels include one or two visible ones, pressure
    // on the right axis; any other log is not drawn. Adds to what is shown: call clear() first.
    // shift moves the log along the time axis (seconds; a clock correction).
    void setLog(QSharedPointer<IDataLog> log, double shift = 0.0);
    // Draws a further log over the one of setLog(). label names it in the
    // legend ("Tuvo-K1 1701"); the first log is named by setLogLabel().
    void addLog(QSharedPointer<IDataLog> log, const QString& label, double shift = 0.0);
    void setLogLabel(const QString& label);
    // The pressure of each further log minus the first's, on the first's
    // unit and over the time both hold, on the left axis in place of the
    // temperatures. A further log that does not overlap the first in time
    // gets no curve but a line in the footer naming it and why.
    void setDifference(bool on);
    bool showsDifference() const { return m_difference; }
    // Further logs drawn, and their difference curves (one per further log
    // that overlaps the first).
    int extraLogCount() const { return m_extra.size(); }
    const QList<QwtPlotCurve*>& extraCurves(int log) const { return m_extra.at(log).curves; }
    const QList<QwtPlotCurve*>& differenceCurves() const { return m_differenceCurves; }

    // The zone of the time axis; its title names it with its offset at the
    // first sample ("Time, UTC+05:00"). The computer's zone by default.
    void setTimeZone(const TimeZoneChoice& zone);
    // The time range the plot shows now, in seconds since 1970-01-01 UTC.
    double visibleFrom() const;
    double visibleTo() const;

    // Shift with a left-button drag picks a span, and the span shown is
    // shaded, while on.
    void setSpanPicking(bool on);
    bool spanPicking() const { return m_spanPicking; }
    // Shades a span of the first log's own time (seconds since 1970 UTC,
    // before its shift); from > to shades none.
    void showSpan(double from, double to);
    const QwtPlotZoneItem* spanBand() const { return m_spanBand; }

    // Axis 0 is the left y axis, axis 1 the right one.
    const PlotAxis& plotAxis(int index) const { return m_axes.at(index); }
    CursorText* tracker() const { return m_tracker; }

    // True while a curve's samples are still being scanned, or a pressure
    // difference being found, in the background.
    bool scansPending() const { return !m_scans.isEmpty() || !m_differences.isEmpty(); }

    // Logs up to this many samples together have their difference found at
    // once; longer ones in the background, the plot showing the temperatures
    // until it is there.
    static constexpr int DifferenceInPlace = 1 << 16;

signals:
    // Every curve's scan and every difference is done, and the plot
    // replotted with them.
    void envelopesReady();
    // A span was picked, in the first log's own time as showSpan() takes it.
    void spanPicked(double from, double to);

public slots:
    // Asks for a file name and saves the plot there; failures are shown.
    void saveAs();

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ExtraLog
    {
        QSharedPointer<IDataLog> log;
        QString label;
        double shift = 0.0;
        QList<QwtPlotCurve*> curves;
        // The channel on each y axis, -1 for none.
        QVector<int> channels;
        // The curves of its temperature (hidden while differences are shown).
        QList<QwtPlotCurve*> leftCurves;
        QList<QwtPlotCurve*> rightCurves;
        // Its pressure minus the first log's, found the first time it is
        // shown and kept for the next; null when the logs do not overlap.
        DataLogPtr difference;
        bool differenceFound = false;
        // Finding it in the background; null when not.
        QFutureWatcher<DataLogPtr>* differenceFinding = nullptr;
        // Asked for, found, and there is none: the plot says why.
        bool differenceMissing = false;
    };

    QwtPlotCurve* addCurve(int axisIndex, const QSharedPointer<IDataLog>& log, int channel, int begin, int end,
                           bool inLegend, double shift, const QColor& colour);
    void rebuildDifference();
    // Shows the differences, or the temperatures, as m_difference says.
    void applyDifference();
    void findDifference(ExtraLog& extra);
    // Both logs have a pressure channel to subtract.
    bool hasPressures(const ExtraLog& extra) const;
    void differenceFound(QFutureWatcher<DataLogPtr>* finding);
    void watchScan(const QwtPlotCurve* curve);
    // Replots and tells so once nothing runs in the background any more.
    void backgroundDone();
    void rescale();
    void refreshLegend();
    void applyTexts();
    int pixelColumns() const;
    void applyTimeZone();
    void spanDragged(const QRectF& picked);
    void applySpan();

    QList<PlotAxis> m_axes;
    QSharedPointer<IDataLog> m_first;
    double m_firstShift = 0.0;
    QString m_firstLabel;
    QList<ExtraLog> m_extra;
    bool m_difference = false;
    QList<QwtPlotCurve*> m_differenceCurves;
    // The further log of each difference curve.
    QStringList m_differenceLabels;
    // The background scans of the curves' envelopes not done yet.
    QList<QFutureWatcher<void>*> m_scans;
    // The differences being found in the background, for any log.
    QList<QFutureWatcher<DataLogPtr>*> m_differences;
    CursorText* m_tracker = nullptr;
    QString m_saveFolder;
    TimeZoneChoice m_zone;
    // The first sample's time, where the zone's offset is taken.
    qint64 m_firstSample = 0;
    QwtPlotPicker* m_spanPicker = nullptr;
    QwtPlotZoneItem* m_spanBand = nullptr;
    bool m_spanPicking = false;
    double m_spanFrom = 1.0;
    double m_spanTo = 0.0;
};
