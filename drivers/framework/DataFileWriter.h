#pragma once

#include "framework/TuvoBin.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QThread;
struct ProtocolTable;

// The memory image a read or dump collects (cyclogram block, calibration
// block, memory pages) and its file. The file is compressed and written off
// the event loop: a full memory takes seconds at level 9.
class DataFileWriter : public QObject
{
    Q_OBJECT
public:
    // Whether the file was written, and if not, why; and why the work done
    // after it failed, if it did.
    struct Outcome
    {
        bool written = false;
        QString error;
        QString followUpError;
    };
    using Done = std::function<void(const Outcome& outcome)>;
    // Work on the written file, given its path, in the writer's thread (its
    // record beside it, say), done even when nobody waits for the file any
    // more; returns why it failed, empty when it did not.
    using FollowUp = std::function<QString(const QString& path)>;

    explicit DataFileWriter(const ProtocolTable& table, QObject* parent = nullptr);
    // A file being written holds data that cannot be read again: waits for it.
    ~DataFileWriter() override;

    // Forgets the last image, so that nothing of an earlier read or dump can
    // be written as this one's, and frees its memory.
    void forgetImage();
    // Forgets the last image and makes room for this many memory pages.
    void startImage(quint64 pages);
    void appendPages(const QByteArray& pages);
    // The bytes of a cyclogram or calibration reply that carry gauge data,
    // filled up with zeros to the block's size in the file.
    void setCycloBlock(const QByteArray& payload);
    void setCalibrationBlock(const QByteArray& payload);

    // Writes the image as a data file of the model's type, or as a dump
    // container, from a copy taken now; followUp runs once the file is
    // written, done on this object's thread once the file is written or
    // could not be. A block the gauge has not sent is zeros in a data file.
    // The image is forgotten once copied: a full memory is up to 64 MiB.
    void write(const QString& path, bool asDataFile, const Done& done, const FollowUp& followUp = FollowUp());

private:
    void setSection(int key, const QByteArray& payload, int used, int size);
    QByteArray block(int key, int size) const;

    const ProtocolTable& m_table;
    Tuvo::TuvoBin m_bin;
    QList<QThread*> m_writers;
};
