// Descriptor blocks a Tuvo-K2 sends when it is identified.

#include "fuzz/DescriptorProperties.h"
#include "tuvok2/TuvoK2_V6.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return checkDescriptorBlock<TuvoK2_V6>(data, size);
}
