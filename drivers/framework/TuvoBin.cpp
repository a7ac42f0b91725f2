/*
 * Collects the blocks read from a gauge in numbered sections and joins sections 0, 1 and 2 into
 * the payload of a file.
 */
#include "framework/TuvoBin.h"

#include "framework/DataFile.h"

#include <QObject>

namespace Tuvo {

void TuvoBin::append(int key, const QByteArray& bytes)
{
    // Creates a missing section and extends an existing one, so chunks must arrive in order.
    m_sections[key].append(bytes);
}

QByteArray TuvoBin::payload() const
{
    const QByteArray cyclogram = m_sections.value(0);
    const QByteArray calibration = m_sections.value(1);
    const QByteArray memory = m_sections.value(2);
    QByteArray result;
    result.reserve(cyclogram.size() + calibration.size() + memory.size());
    // Sections of 100, 20 and 4096 bytes give 4216 bytes; other keys are left out.
    result.append(cyclogram).append(calibration).append(memory);
    return result;
}

bool TuvoBin::save(const QString& path, QString* error) const
{
    if (m_type != 0) {
        if (error)
            *error = QObject::tr("A container of type %1 has no dump file layout").arg(m_type);
        return false;
    }
    const QByteArray data = payload();
    DataFileHeader header;
    // The size is taken from the same bytes that are written, so header and payload agree.
    header.payloadSize = data.size();
    return DataFile::writeDataFile(path, header, data, error);
}

} // namespace Tuvo
