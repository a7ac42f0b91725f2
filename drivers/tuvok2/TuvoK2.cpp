/*
 * Gives the framework's serial device the shared Tuvo-K2 table.
 */
#include "tuvok2/TuvoK2.h"

#include "tuvok2/TuvoK2Protocol.h"

const ProtocolTable& TuvoK2::protocol()
{
    return TuvoK2Protocol::table();
}

TuvoK2::TuvoK2(QObject* parent)
    : TuvoDevice(protocol(), parent)
{
}
