#pragma once

// Where a model's descriptor reply keeps the parts of the gauge's identity
// after its name (the first 32 bytes in every model). Offsets count from
// the first byte after the reply code.
struct DescriptorLayout
{
    // Both versions have four parts of versionPartSize little-endian bytes.
    int versionPartSize = 0;
    int hardVersionOffset = 0;
    int softVersionOffset = 0;
    // The serial number, as the model writes it (ProtocolTable::serialAsText,
    // serialLength).
    int serialOffset = 0;
    // The gauge's unique id, shown in hex; 0 bytes where the model has none.
    int uidOffset = 0;
    int uidSize = 0;
};
