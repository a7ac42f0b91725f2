// Cyclogram blocks read back from a Tuvo-K1, and the packing of whatever they decode to.

#include "fuzz/CyclogramProperties.h"
#include "tuvok1/Version_1.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return checkCyclogramBlock<Version_1>(data, size);
}
