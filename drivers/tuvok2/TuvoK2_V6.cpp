/*
 * Passes the parent on; the behaviour comes from TuvoK2.
 */
#include "tuvok2/TuvoK2_V6.h"

TuvoK2_V6::TuvoK2_V6(QObject* parent)
    : TuvoK2(parent)
{
}
