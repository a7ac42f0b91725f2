#pragma once

#include <QString>
#include <QVariantMap>

struct ProtocolTable;

// What a data or dump file of a model holds, read from its header and its
// small sections without inflating its memory image; a dump's recorded
// pages are counted through a small window. The keys are those of
// IDriverExtension::fileInfo.
class FileSummary
{
public:
    static QVariantMap read(const QString& fileName, const ProtocolTable& table);
};
