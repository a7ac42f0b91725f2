#pragma once

#include "model/IDataLog.h"

#include <QObject>
#include <QString>

class IToolManager;

// Turns a file the operator names into a measurement log: a CSV file of raw
// signals through the program's own importer, any other file through the
// driver that recognises it. Used by the main window and the command line.
class DataFileOpener : public QObject
{
    Q_OBJECT
public:
    explicit DataFileOpener(IToolManager& tools, QObject* parent = nullptr);

    // A file whose name contains ".csv" is imported by the program.
    static bool isCsv(const QString& fileName);

    // Null when nothing could be read; error then says why.
    DataLogPtr open(const QString& fileName, QString* error = nullptr);

signals:
    // The CSV import's progress, for a progress window.
    void valueProgress(uint32_t value);
    void titleProgress(QString str);
    void closeProgress();

private:
    IToolManager& m_tools;
};
