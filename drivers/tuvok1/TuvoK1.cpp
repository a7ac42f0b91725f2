/*
 * Gives the framework's serial device the shared Tuvo-K1 table.
 */
#include "tuvok1/TuvoK1.h"

#include "tuvok1/TuvoK1Protocol.h"

const ProtocolTable& TuvoK1::protocol()
{
    return TuvoK1Protocol::table();
}

TuvoK1::TuvoK1(QObject* parent)
    : TuvoDevice(protocol(), parent)
{
}
