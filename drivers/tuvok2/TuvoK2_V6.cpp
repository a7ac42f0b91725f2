#include "tuvok2/TuvoK2_V6.h"

#include "tuvok2/Version_6.h"

#include <QObject>

namespace {

// Made when the plug-in loads, in the language the program chose by then.
const QString ModelDisplayName = QObject::tr("Tuvo-K2");

} // namespace

TuvoK2_V6::TuvoK2_V6(QObject* parent)
    : TuvoK2(parent)
{
}

double TuvoK2_V6::powerConsumption(const Cyclogramma& cyclogram) const
{
    return Version_6::power_usage(cyclogram);
}

int TuvoK2_V6::flashUsage(const Cyclogramma& cyclogram) const
{
    return Version_6::flash_usage(cyclogram);
}

void TuvoK2_V6::parseCyclogramma(const QByteArray& block)
{
    Cyclogramma parsed;
    Version_6::cyclo_parsing(parsed, block);
    setCyclogrammaValue(parsed);
}

QByteArray TuvoK2_V6::packCyclogramma(const Cyclogramma& cyclogram) const
{
    return Version_6::cyclo_packing(cyclogram);
}

Descriptor TuvoK2_V6::parseDescriptor(const QByteArray& block) const
{
    Descriptor d;
    const QByteArray name = block.left(32);
    const int end = name.indexOf('\0');
    d.name = QString::fromLatin1(end < 0 ? name : name.left(end));
    for (int i = 0; i < 4; ++i) {
        d.hard_version[size_t(i)] = 32 + i < block.size() ? quint8(block.at(32 + i)) : 0;
        d.soft_version[size_t(i)] = 36 + i < block.size() ? quint8(block.at(36 + i)) : 0;
    }
    // The reply carries three of the four serial-number bytes.
    quint32 serial = 0;
    for (int i = 0; i < 4 && 40 + i < block.size(); ++i)
        serial |= quint32(quint8(block.at(40 + i))) << (8 * i);
    d.serial_number = serial;
    d.serial = QStringLiteral("#%1").arg(serial, 5, 10, QLatin1Char('0'));
    return d;
}

QString TuvoK2_V6::modelDisplayName() const
{
    return ModelDisplayName;
}
