/*
 * Lists the visible channels and marks at most one as the converted pressure: when
 * exportedPressure() gives -1, no key equals it.
 */
#include "export/ExportColumn.h"

#include "model/IDataLog.h"

std::vector<ExportColumn> ExportColumn::visibleColumns(const IDataLog& log)
{
    const int pressureKey = ChannelNames::exportedPressure(log);
    std::vector<ExportColumn> columns;
    for (int key = 0; key < log.count(); ++key) {
        if (log.isVisible(key))
            columns.push_back(
                {key, LogColumn(log, key), key == pressureKey, ChannelNames::pressureScale(log.unit(key))});
    }
    return columns;
}
