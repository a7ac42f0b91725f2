#pragma once

#include <QByteArray>

namespace Tuvo {

// Numbered byte sections collected while a gauge's memory is read: 0 the
// cyclogram block, 1 the calibration block, 2 the memory pages.
class IBin
{
public:
    virtual ~IBin() = default;

    // Appends to the section, creating it when absent.
    virtual void append(int key, const QByteArray& bytes) = 0;
    // An absent section is created empty first.
    virtual QByteArray& section(int key) = 0;
    virtual int type() const = 0;
    virtual void clear() = 0;
    virtual void setType(int type) = 0;
};

} // namespace Tuvo
