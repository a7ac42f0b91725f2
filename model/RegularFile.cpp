#include "model/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool refuse(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

QString RegularFile::tooLarge(qint64 bytes, qint64 maxBytes)
{
    return tr("is too large: %1 bytes, at most %2 are read").arg(bytes).arg(maxBytes);
}

bool RegularFile::open(QFile& file, qint64 maxBytes, QString* reason)
{
    const QString path = file.fileName();
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(reason, tr("no such file"));
    if (info.isDir())
        return refuse(reason, tr("is a folder"));
    if (!info.isFile())
        return refuse(reason, tr("is not a regular file"));
    if (info.size() > maxBytes)
        return refuse(reason, tooLarge(info.size(), maxBytes));

    // Without O_NONBLOCK the open of a FIFO that took the file's place since
    // the look above would wait for a writer; with it, the open returns at
    // once and the descriptor's own type refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(reason, qt_error_string(errno));
    struct stat status = {};
    const bool measured = ::fstat(fd, &status) == 0;
    const int code = errno;
    QString refusal;
    if (!measured)
        refusal = qt_error_string(code);
    else if (!S_ISREG(status.st_mode))
        refusal = tr("is not a regular file");
    else if (status.st_size > maxBytes)
        refusal = tooLarge(status.st_size, maxBytes);
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refusal = qt_error_string(errno);
    if (!refusal.isEmpty()) {
        ::close(fd);
        return refuse(reason, refusal);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(reason, file.errorString());
    }
    return true;
}

bool RegularFile::read(const QString& path, qint64 maxBytes, QByteArray* content, QString* reason)
{
    content->clear();
    QFile file(path);
    if (!open(file, maxBytes, reason))
        return false;
    // A byte more than allowed tells a file that grew since it was measured.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(reason, file.errorString());
    if (bytes.size() > maxBytes)
        return refuse(reason, tr("is too large: more than %1 bytes").arg(maxBytes));
    content->swap(bytes);
    return true;
}
