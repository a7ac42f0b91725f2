/*
 * Holds the whole flash as one byte array, addressed in pages from its start, while the recorded
 * length and the damaged set count from the first data page. Writing and loading advance or set
 * that length; reading works on a copy.
 */
#include "sim/GaugeMemory.h"

#include "sim/GaugeModel.h"

#include <algorithm>

GaugeMemory::GaugeMemory(const GaugeModel& model)
    : m_model(model)
    , m_flash(model.totalPages * PageSize, '\xFF')
{
}

bool GaugeMemory::isFull() const
{
    return m_recordedPages >= m_model.dataPages();
}

bool GaugeMemory::append(const QByteArray& page)
{
    Q_ASSERT(page.size() == PageSize);
    if (isFull())
        return false;
    // With firstDataPage 4 and nothing recorded yet, the page lands at byte 1024.
    m_flash.replace((m_model.firstDataPage + m_recordedPages) * PageSize, PageSize, page);
    ++m_recordedPages;
    return true;
}

bool GaugeMemory::load(const QByteArray& image)
{
    const int pages = image.size() / PageSize;
    if (image.size() % PageSize != 0 || pages > m_model.dataPages())
        return false;
    m_flash.fill('\xFF');
    m_flash.replace(m_model.firstDataPage * PageSize, image.size(), image);
    m_recordedPages = 0;
    // Searching from the end keeps erased pages inside the recording: five pages with the last two
    // erased give 3, an entirely erased image gives 0.
    for (int page = pages - 1; page >= 0; --page) {
        const QByteArray bytes = image.mid(page * PageSize, PageSize);
        if (bytes.count('\xFF') != PageSize) {
            m_recordedPages = page + 1;
            break;
        }
    }
    return true;
}

QByteArray GaugeMemory::read(qint64 address, int count) const
{
    QByteArray pages(count * PageSize, '\xFF');
    for (int i = 0; i < count; ++i) {
        const qint64 page = address + i;
        if (page < 0 || page >= m_model.totalPages)
            continue;
        char* out = pages.data() + i * PageSize;
        std::copy_n(m_flash.constData() + page * PageSize, PageSize, out);
        // The set counts data pages, so the absolute page number is shifted first.
        if (m_damaged.contains(int(page - m_model.firstDataPage))) {
            // Inverting both stored CRC bytes makes the check fail while m_flash stays intact.
            out[PageSize - 2] = char(~out[PageSize - 2]);
            out[PageSize - 1] = char(~out[PageSize - 1]);
        }
    }
    return pages;
}

bool GaugeMemory::eraseSector(quint32 sector)
{
    if (sector >= quint32(m_model.sectors()))
        return false;
    const int bytes = m_model.pagesPerSector * PageSize;
    m_flash.replace(int(sector) * bytes, bytes, QByteArray(bytes, '\xFF'));
    m_recordedPages = 0;
    return true;
}
