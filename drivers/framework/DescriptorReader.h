#pragma once

#include "model/Descriptor.h"

#include <QByteArray>

struct ProtocolTable;

// Reads a gauge's identity from its descriptor reply by its model's layout.
// A reply is never read past its end: a part it does not hold stays empty
// or 0, except that a serial number takes the bytes that are there.
class DescriptorReader
{
public:
    static constexpr int NameSize = 32;

    static Descriptor read(const ProtocolTable& table, const QByteArray& block);
};
