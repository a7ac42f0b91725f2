#pragma once

#include "framework/DataFileWriter.h"
#include "framework/IToolState.h"

#include <QDateTime>
#include <QString>

// What a read and a dump share: the memory pages from the model's first
// page on, then the cyclogram and the calibration block, then the file in
// the chosen folder. The two differ in where the pages end, how progress
// is counted and what the file is called.
class MemoryCopyState : public IToolState
{
public:
    MemoryCopyState(IStateHost& stateHost, IGaugeLink& gaugeLink, DataFileWriter& writer);

    void prepare(const QString& targetFolder);

protected:
    // Starts a new image with room for this many pages, holding kept (the
    // pages of an earlier read, counted for damage as if read now), and
    // asks for the page at address.
    void requestPages(quint64 pages, const QByteArray& kept = QByteArray());
    // The replies of the copy itself; logs under the calling state's
    // signature. False for any other reply.
    bool copyReply(GaugeCommand command, const QByteArray& payload, const char* function);
    // "<model>-<serial>_<time>": the serial text where the model names its
    // data files by it (its numeric serial is always 0), else the serial
    // number with five digits at least.
    QString serialFilePath(const QDateTime& time) const;
    // The serial as that name carries it, before it is made safe for one.
    QString serialText() const;
    // Ends the copy here, before the next request, when cancel() asked for it.
    bool stopsForCancel();

    QString folder;
    DataFileWriter& fileWriter;
    quint32 address = 0;
    quint64 endAddress = 0;
    quint32 pagesRead = 0;
    // The whole copy came and its file is being written: nothing is left to
    // keep for a later read, whatever ends the sequence now.
    bool writingFile = false;

private:
    // Counts the pages of a block whose checksum fails, for the operator:
    // the file keeps them as read, the decoder skips them.
    void checkPages(const QByteArray& pages);

    quint64 m_writtenPages = 0;
    quint64 m_badPages = 0;
    quint64 m_missingSamples = 0;

    // Whether the pages read so far complete the copy.
    virtual bool pagesDone() const = 0;
    virtual int percentDone() const = 0;
    virtual QString filePath() const = 0;
    virtual bool writesDataFile() const = 0;
    // What is done with the file once it is written; nothing by default.
    virtual DataFileWriter::FollowUp followUp() const { return DataFileWriter::FollowUp(); }
};
