#pragma once

#include "framework/IBin.h"

#include <QMap>
#include <QString>

namespace Tuvo {

class TuvoBin : public IBin
{
public:
    TuvoBin() = default;

    void append(int key, const QByteArray& bytes) override;
    QByteArray& section(int key) override { return m_sections[key]; }
    // A copy of the section, empty when it is missing; creates nothing.
    QByteArray sectionValue(int key) const { return m_sections.value(key); }
    int type() const override { return m_type; }
    void clear() override { m_sections.clear(); }
    void setType(int type) override { m_type = type; }

    // Sections 0, 1 and 2 back to back, a missing one counting as empty:
    // the payload of data and dump files.
    QByteArray payload() const;

    // Writes the container as a dump file (format mark 0). Only containers
    // of type 0 have a dump layout; any other type is refused and the file
    // is left untouched. Shows nothing: the caller reports the error.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    QMap<qint32, QByteArray> m_sections;
    qint32 m_type = 0;
};

} // namespace Tuvo
