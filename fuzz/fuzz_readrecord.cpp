// The read record beside a data file (NAME.json for NAME.kdt), as info, the
// window and the archive read it: a record either holds values of the kinds
// it promises or is refused with its reason.
//
// Input: the record's bytes.

#include "fuzz/FuzzSupport.h"
#include "import/ReadRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using FuzzSupport::require;

namespace {

QTemporaryDir* folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    folder = new QTemporaryDir;
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString dataFile = QDir(folder->path()).filePath(QStringLiteral("G.kdt"));
    {
        QFile record(ReadRecord::pathFor(dataFile));
        require(record.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input");
        record.write(FuzzSupport::bytes(data, size));
    }
    const ReadRecord record = ReadRecord::beside(dataFile);
    if (!record.isValid()) {
        require(!record.refusal().isEmpty(), "a record refused without a reason");
        return 0;
    }
    require(record.refusal().isEmpty(), "a record read with a refusal");
    require(record.readAt().isValid() && record.readAt().timeSpec() == Qt::UTC, "readAt not a UTC time");
    require(std::isfinite(record.clockOffsetSeconds()), "clock offset not a number");
    for (const QString& id : {record.usbVendorId(), record.usbProductId()})
        require(id.isEmpty() || id.size() == 4, "a USB id of another length");
    require(record.dataFileSha256().isEmpty() || record.dataFileSha256().size() == 64, "a digest of another length");
    require(record.dataFileBytes() >= -1, "a negative file size");
    return 0;
}
