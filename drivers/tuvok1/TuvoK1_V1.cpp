/*
 * Passes the parent on; the behaviour comes from TuvoK1.
 */
#include "tuvok1/TuvoK1_V1.h"

TuvoK1_V1::TuvoK1_V1(QObject* parent)
    : TuvoK1(parent)
{
}
