#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct ProtocolTable;

// What an interrupted read leaves: the pages it received as a data file
// NAME.partial.kdt (the name the finished file would have had, ".partial"
// before the suffix), with its read record NAME.partial.json beside it.
// The next read of the same gauge into the same folder continues it.
class PartialReadFile
{
public:
    static constexpr const char* Mark = "partial";

    // A free NAME.partial.SUFFIX (or NAME-2.partial.SUFFIX, ...) for the
    // data file NAME.SUFFIX, held until FileNameClaims::release().
    static QString claimFor(const QString& dataFile);

    // The newest partial in folder whose name starts with namePrefix, whose
    // content is a data file of the model holding whole requests of pages,
    // and whose record has every key of identity with the same value and
    // the partial's own SHA-256. Each partial passed over is logged with
    // the reason and left as it is. False when none fits.
    static bool find(const ProtocolTable& table, const QString& folder, const QString& namePrefix,
                     const QJsonObject& identity, QString* path, QByteArray* pages);

    // Removes the partial and its record once the read that continued it
    // has written its data file; why either stayed, empty when both went.
    static QString remove(const QString& path);

private:
    static bool fits(const ProtocolTable& table, const QString& path, const QJsonObject& identity, QByteArray* pages,
                     QString* reason);
};
