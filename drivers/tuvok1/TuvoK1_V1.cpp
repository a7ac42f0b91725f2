#include "tuvok1/TuvoK1_V1.h"

#include "tuvok1/Version_1.h"

#include <QObject>
#include <QtEndian>

namespace {

// Made when the plug-in loads, in the language the program chose by then.
const QString ModelDisplayName = QObject::tr("Tuvo-K1");

QString latin1Field(const QByteArray& block, int offset, int size)
{
    const QByteArray field = block.mid(offset, size);
    const int end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

quint32 word(const QByteArray& block, int offset)
{
    if (offset + 4 > block.size())
        return 0;
    return qFromLittleEndian<quint32>(block.constData() + offset);
}

} // namespace

TuvoK1_V1::TuvoK1_V1(QObject* parent)
    : TuvoK1(parent)
{
}

double TuvoK1_V1::powerConsumption(const Cyclogramma& cyclogram) const
{
    return Version_1::power_usage(cyclogram);
}

int TuvoK1_V1::flashUsage(const Cyclogramma& cyclogram) const
{
    return Version_1::flash_usage(cyclogram);
}

void TuvoK1_V1::parseCyclogramma(const QByteArray& block)
{
    Cyclogramma parsed;
    Version_1::cyclo_parsing(parsed, block);
    setCyclogrammaValue(parsed);
}

QByteArray TuvoK1_V1::packCyclogramma(const Cyclogramma& cyclogram) const
{
    return Version_1::cyclo_packing(cyclogram);
}

Descriptor TuvoK1_V1::parseDescriptor(const QByteArray& block) const
{
    Descriptor d;
    d.name = latin1Field(block, 0, 32);
    for (int i = 0; i < 4; ++i) {
        d.hard_version[size_t(i)] = word(block, 32 + 4 * i);
        d.soft_version[size_t(i)] = word(block, 48 + 4 * i);
    }
    const QByteArray serial = block.mid(64, 16);
    const int end = serial.indexOf('\0');
    d.serial = QString::fromUtf8(end < 0 ? serial : serial.left(end));
    d.uid = QString::fromLatin1(block.mid(80, 12).toHex());
    return d;
}

QString TuvoK1_V1::modelDisplayName() const
{
    return ModelDisplayName;
}
