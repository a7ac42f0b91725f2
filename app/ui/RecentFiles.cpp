/*
 * Keeps a short list of file paths in the application settings. Every change loads the stored
 * list, alters it and stores it again, so there is no copy in memory to fall out of step. The
 * limit is applied both on saving and on loading, so a longer list found in the settings is cut as
 * well.
 */
#include "ui/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char* const Key = "app/recentFiles";

void save(const QStringList& files)
{
    QSettings settings;
    settings.setValue(QString::fromLatin1(Key), QVariant(files.mid(0, RecentFiles::Limit)));
    // Writes the change out at once instead of waiting for the event loop.
    settings.sync();
}

} // namespace

QStringList RecentFiles::load()
{
    // With nothing stored yet the value converts to an empty list.
    return QSettings().value(QString::fromLatin1(Key)).toStringList().mid(0, Limit);
}

void RecentFiles::add(const QStringList& files)
{
    QStringList list = load();
    // Goes backwards because each file is put in front of the last: adding a, b to the list c, a
    // first gives b, c, a and then a, b, c, which keeps the given order.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        // Duplicates are found by comparing text, so a relative path is made absolute before it is
        // looked for and stored.
        const QString path = QFileInfo(*it).absoluteFilePath();
        list.removeAll(path);
        list.prepend(path);
    }
    save(list);
}

void RecentFiles::remove(const QString& file)
{
    QStringList list = load();
    // Compared as text with the absolute paths that add() stores, so the path has to be given in
    // that form.
    list.removeAll(file);
    save(list);
}
