// Descriptor blocks a Tuvo-K1 sends when it is identified.

#include "fuzz/DescriptorProperties.h"
#include "tuvok1/TuvoK1_V1.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return checkDescriptorBlock<TuvoK1_V1>(data, size);
}
