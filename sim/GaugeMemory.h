#pragma once

#include <QByteArray>
#include <QSet>

class GaugeModel;

// The gauge's flash: 256-byte pages, erased to 0xFF sector by sector,
// written page after page from the first data page on.
class GaugeMemory
{
public:
    static constexpr int PageSize = 256;

    explicit GaugeMemory(const GaugeModel& model);

    int recordedPages() const { return m_recordedPages; }
    bool isFull() const;

    // Writes the next page after the recorded ones; false when full.
    bool append(const QByteArray& page);

    // Takes a memory image (data pages back to back); the recorded length
    // ends at its last page that is not erased. False if it does not fit.
    bool load(const QByteArray& image);

    // count pages from address on; pages outside the memory read as erased.
    QByteArray read(qint64 address, int count) const;

    // Erases one sector and forgets the recorded length: after the first
    // sector of an erase the old recording is no longer whole.
    bool eraseSector(quint32 sector);

    // Data pages (counted from 0, the first recorded page) whose CRC reads
    // back damaged.
    void setDamagedPages(const QSet<int>& pages) { m_damaged = pages; }

private:
    const GaugeModel& m_model;
    QByteArray m_flash;
    int m_recordedPages = 0;
    QSet<int> m_damaged;
};
