#include "framework/DescriptorReader.h"

#include "framework/ProtocolTable.h"

#include <QString>

namespace {

// The bytes of a field up to its first NUL.
QByteArray untilNul(const QByteArray& field)
{
    const int end = field.indexOf('\0');
    return end < 0 ? field : field.left(end);
}

// A little-endian number of size bytes; 0 unless all of them are there.
quint32 number(const QByteArray& block, int offset, int size)
{
    if (offset + size > block.size())
        return 0;
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value |= quint32(quint8(block.at(offset + i))) << (8 * i);
    return value;
}

} // namespace

Descriptor DescriptorReader::read(const ProtocolTable& table, const QByteArray& block)
{
    const DescriptorLayout& layout = table.descriptor;
    Descriptor d;
    d.name = QString::fromLatin1(untilNul(block.left(NameSize)));
    for (int i = 0; i < 4; ++i) {
        d.hard_version[size_t(i)] =
            number(block, layout.hardVersionOffset + layout.versionPartSize * i, layout.versionPartSize);
        d.soft_version[size_t(i)] =
            number(block, layout.softVersionOffset + layout.versionPartSize * i, layout.versionPartSize);
    }
    if (table.serialAsText) {
        d.serial = QString::fromUtf8(untilNul(block.mid(layout.serialOffset, table.serialLength)));
    } else {
        // A reply may carry only some of the number's bytes.
        const int carried = qBound(0, block.size() - layout.serialOffset, table.serialLength);
        d.serial_number = number(block, layout.serialOffset, carried);
        d.serial = QStringLiteral("#%1").arg(d.serial_number, 5, 10, QLatin1Char('0'));
    }
    if (layout.uidSize > 0)
        d.uid = QString::fromLatin1(block.mid(layout.uidOffset, layout.uidSize).toHex());
    return d;
}
