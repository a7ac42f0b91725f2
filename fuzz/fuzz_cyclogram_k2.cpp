// Cyclogram blocks read back from a Tuvo-K2, and the packing of whatever they decode to.

#include "fuzz/CyclogramProperties.h"
#include "tuvok2/Version_6.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return checkCyclogramBlock<Version_6>(data, size);
}
