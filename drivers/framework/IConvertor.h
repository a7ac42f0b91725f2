#pragma once

#include <QByteArray>

// Converts one byte block into another; failure leaves an empty result.
class IConvertor
{
public:
    virtual ~IConvertor() = default;
    virtual void convert(const QByteArray& input) = 0;
    virtual QByteArray& result() = 0;
};
