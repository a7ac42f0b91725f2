#pragma once

#include "framework/DataFileWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class IToolState;
struct GaugeFacts;
struct ProtocolTable;

// What a command sequence needs of the device it runs for, beyond the link
// its requests go over: the model's rules, what is known of the gauge, a
// word to whoever waits, and the files a copy ends in.
class IStateHost
{
public:
    virtual ~IStateHost() = default;

    // The model and the gauge: the sequence writes what a reply tells into
    // the facts.
    virtual const ProtocolTable& table() const = 0;
    virtual GaugeFacts& facts() = 0;
    // Whether a descriptor names a gauge this driver serves; if so it
    // becomes the gauge's identity.
    virtual bool isNeeded(const QByteArray& block) = 0;
    // Takes the calibration date from a calibration block.
    virtual void parsingCalibration(const QByteArray& block) = 0;

    // Told to whoever waits: the progress of a long sequence, its end, the
    // facts refreshed, and a search's answer.
    virtual void progress(int percent) = 0;
    virtual void progressClosed() = 0;
    virtual void updated() = 0;
    virtual void searched(bool found) = 0;

    // The names of the data and dump files: the whole path, and how the
    // names of this gauge's files begin.
    virtual QString dataFilePath(const QString& folder, const QString& serial, const QDateTime& time) const = 0;
    virtual QString dataFileNamePrefix(const QString& serial) const = 0;
    // The gauge-clock time a job fixed as the end of the recording, until a
    // file is written with it; none when no job fixed one.
    virtual std::optional<qint64> fixedStopTime() const = 0;

    // Has the collected image written off the event loop, under path or,
    // when that name is taken, the next free one; the fixed stop time is
    // used up. Once the file is written, or could not be, the host records
    // it and ends the state.
    virtual void writeBinInBackground(const QString& wantedPath, bool asDataFile, IToolState* state,
                                      const DataFileWriter::FollowUp& followUp) = 0;
    // Has the pages of a read that ended early written as a data file under
    // path (claimed for it, or the partial it continued, replaced whole);
    // the sequence ends, as a failed one, once they are on disk.
    virtual void keepPagesInBackground(const QString& path, bool claimed, const DataFileWriter::FollowUp& followUp) = 0;
};
