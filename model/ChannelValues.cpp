/*
 * Keeps samples as packed raw bytes and turns them to and from doubles at the edge. The element
 * type fixes a shift once, and counts, byte lengths and growth all derive from it: n values take n
 * << shift bytes, so the sample count is never stored apart from the byte array.
 */
#include "model/ChannelValues.h"

#include <cstring>

namespace {

// The base-2 logarithm of the element size; five UInt16 values take 5 << 1 = 10 bytes.
int shiftOf(ChannelValues::Type type)
{
    switch (type) {
    case ChannelValues::Type::Double:
        return 3;
    case ChannelValues::Type::UInt32:
        return 2;
    case ChannelValues::Type::UInt16:
        return 1;
    case ChannelValues::Type::UInt8:
        return 0;
    }
    return 3;
}

template <typename T> void store(char* bytes, int index, double value)
{
    reinterpret_cast<T*>(bytes)[index] = T(value);
}

} // namespace

ChannelValues::ChannelValues(Type type)
    : m_type(type)
    , m_shift(shiftOf(type))
{
}

ChannelValues::ChannelValues(const QVector<double>& values)
    : ChannelValues(Type::Double)
{
    // The delegated constructor has already set the shift to 3, so the length is eight bytes per
    // value; the bytes are copied.
    m_bytes = QByteArray(reinterpret_cast<const char*>(values.constData()), values.size() << m_shift);
}

ChannelValues ChannelValues::unset(Type type, int size)
{
    ChannelValues result(type);
    // A zero or negative size leaves the array empty.
    if (size > 0)
        result.m_bytes = QByteArray(size << result.m_shift, Qt::Uninitialized);
    // A byte array's data follows its 8-byte aligned header.
    Q_ASSERT(quintptr(result.m_bytes.constData()) % sizeof(double) == 0);
    return result;
}

void ChannelValues::set(int index, double value)
{
    // The non-const data() detaches first, so a copy sharing these bytes keeps its old value. The
    // index is not checked.
    char* bytes = m_bytes.data();
    switch (m_type) {
    case Type::Double:
        store<double>(bytes, index, value);
        break;
    case Type::UInt32:
        store<quint32>(bytes, index, value);
        break;
    case Type::UInt16:
        store<quint16>(bytes, index, value);
        break;
    case Type::UInt8:
        store<quint8>(bytes, index, value);
        break;
    }
}

void ChannelValues::append(double value)
{
    // Taken before the array grows, because size() is computed from the byte length.
    const int index = size();
    m_bytes.resize((index + 1) << m_shift);
    set(index, value);
}

void ChannelValues::resize(int size)
{
    const int before = m_bytes.size();
    m_bytes.resize(size << m_shift);
    // QByteArray leaves grown bytes unset. All-zero bytes read as 0 in each of the four types,
    // doubles included. When shrinking, the difference would be negative, hence the test.
    if (m_bytes.size() > before)
        std::memset(m_bytes.data() + before, 0, std::size_t(m_bytes.size() - before));
}

void ChannelValues::reserve(int size)
{
    m_bytes.reserve(size << m_shift);
}

void ChannelValues::clear()
{
    m_bytes.clear();
}

QVector<double> ChannelValues::toDoubles() const
{
    const int n = size();
    QVector<double> result(n);
    for (int i = 0; i < n; ++i)
        result[i] = at(i);
    return result;
}
