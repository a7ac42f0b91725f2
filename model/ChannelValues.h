#pragma once

#include <QByteArray>
#include <QVector>

// The samples of one channel, stored in the narrowest type that holds them
// exactly: a gauge's counts take a quarter or an eighth of the memory they
// would as doubles, and a log of millions of samples is mostly counts.
// Readers get doubles back; hot loops read the typed data in place.
class ChannelValues
{
public:
    enum class Type : quint8 { Double, UInt32, UInt16, UInt8 };

    explicit ChannelValues(Type type = Type::Double);
    explicit ChannelValues(const QVector<double>& values);

    // Sized without setting the values, for a builder that writes every one.
    static ChannelValues unset(Type type, int size);

    Type type() const { return m_type; }
    int elementSize() const { return 1 << m_shift; }
    int size() const { return m_bytes.size() >> m_shift; }
    bool isEmpty() const { return m_bytes.isEmpty(); }

    double at(int index) const
    {
        const char* bytes = m_bytes.constData();
        switch (m_type) {
        case Type::Double:
            return reinterpret_cast<const double*>(bytes)[index];
        case Type::UInt32:
            return reinterpret_cast<const quint32*>(bytes)[index];
        case Type::UInt16:
            return reinterpret_cast<const quint16*>(bytes)[index];
        case Type::UInt8:
            return reinterpret_cast<const quint8*>(bytes)[index];
        }
        return 0.0;
    }
    // The value converted to the stored type, which must hold it.
    void set(int index, double value);
    void append(double value);

    // Growing sets the new values to zero.
    void resize(int size);
    void reserve(int size);
    void clear();

    const void* constData() const { return m_bytes.constData(); }
    void* data() { return m_bytes.data(); }
    // The stored type's own pointer; T must be that type.
    template <typename T> const T* constData() const
    {
        Q_ASSERT(sizeof(T) == std::size_t(elementSize()));
        return reinterpret_cast<const T*>(m_bytes.constData());
    }
    template <typename T> T* data()
    {
        Q_ASSERT(sizeof(T) == std::size_t(elementSize()));
        return reinterpret_cast<T*>(m_bytes.data());
    }

    QVector<double> toDoubles() const;

private:
    QByteArray m_bytes;
    Type m_type;
    int m_shift;
};
