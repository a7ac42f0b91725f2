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
    // Whether the file was written, and if not, why.
    using Done = std::function<void(bool written, const QString& error)>;

    explicit DataFileWriter(const ProtocolTable& table, QObject* parent = nullptr);
    // A file being written holds data that cannot be read again: waits for it.
    ~DataFileWriter() override;

    // Forgets the last image and makes room for this many memory pages.
    void startImage(quint64 pages);
    void appendPages(const QByteArray& pages);
    // The bytes of a cyclogram or calibration reply that carry gauge data,
    // filled up with zeros to the block's size in the file.
    void setCycloBlock(const QByteArray& payload);
    void setCalibrationBlock(const QByteArray& payload);

    // Writes the image as a data file of the model's type, or as a dump
    // container, from a copy taken now; done runs on this object's thread
    // once the file is written or could not be.
    void write(const QString& path, bool asDataFile, const Done& done);

private:
    void setSection(int key, const QByteArray& payload, int used, int size);

    const ProtocolTable& m_table;
    Tuvo::TuvoBin m_bin;
    QList<QThread*> m_writers;
};
