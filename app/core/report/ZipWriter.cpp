/*
 * Runs one archive at a time through open(), then addFile() and addBytes(), then commit(), which
 * writes, verifies and places it. The state is carried by three members: m_archive is set only
 * while members can be added, m_temporary names the file that still has to be removed on failure,
 * and m_digests records what the written archive must contain. Adding a member only registers its
 * source with libzip; the bytes are read in zip_close, inside commit(). Once writing has started,
 * each failure in commit() ends in discard(), so a new attempt has to begin with open().
 */
#include "report/ZipWriter.h"

#include "model/DiagLog.h"
#include "report/MemberName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// For failures of zip_open, which returns no archive to ask for its error. The text is copied into
// a QString before zip_error_fini releases what the error holds.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

ZipWriter::ZipWriter(const QString& folder)
    : m_folder(folder)
{
}

ZipWriter::~ZipWriter()
{
    discard();
}

// Returns the writer to its unopened state and may be called at any time, also twice. The archive
// goes before m_buffers, since its sources point into those bytes. The temporary file may not
// exist yet, because libzip creates it only in zip_close, so its absence is not logged.
void ZipWriter::discard()
{
    if (m_archive)
        zip_discard(m_archive);
    m_archive = nullptr;
    m_buffers.clear();
    m_digests.clear();
    if (!m_temporary.isEmpty() && QFileInfo::exists(m_temporary) && !QFile::remove(m_temporary))
        DiagLog::plain(Q_FUNC_INFO) << "cannot remove" << m_temporary;
    m_temporary.clear();
}

// Needs a non-null m_archive, and has to be called before the archive is discarded.
QString ZipWriter::libzipError() const
{
    return zipErrorText(zip_get_error(m_archive));
}

bool ZipWriter::open(QString* error)
{
    // Drops an archive that was opened but not committed, and leaves m_archive null, which the
    // loop below relies on.
    discard();
    // A hidden name of our own in the same folder: the final rename must
    // not cross file systems, and nobody takes it for the pack.
    for (int attempt = 0; attempt < 16 && !m_archive; ++attempt) {
        // 64 random bits as 16 hexadecimal digits padded with zeros, so 255 gives
        // "00000000000000ff".
        const QString name = QStringLiteral(".vandrel-pack-%1.partial")
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = QDir(m_folder).filePath(name);
        int code = 0;
        // ZIP_EXCL makes an existing file an error instead of opening it. Only that error leads to
        // another try with a new name; any other one ends open() at once.
        m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
        if (m_archive) {
            m_temporary = path;
        } else if (code != ZIP_ER_EXISTS) {
            *error = tr("%1: cannot start the zip: %2").arg(QDir::toNativeSeparators(m_folder), zipErrorText(code));
            return false;
        }
    }
    if (!m_archive) {
        *error = tr("%1: no free temporary name for the zip").arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    return true;
}

bool ZipWriter::addFile(const QString& member, const QString& path, const QString& sha256, QString* error)
{
    if (!acceptable(member, error))
        return false;
    // Start 0 and length 0 mean the whole file.
    zip_source_t* source = zip_source_file(m_archive, QFile::encodeName(path).constData(), 0, 0);
    if (!source || zip_file_add(m_archive, member.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        *error = tr("%1: cannot add %2 to the zip: %3").arg(member, QDir::toNativeSeparators(path), libzipError());
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free. A name already in the archive fails here too, as ZIP_FL_OVERWRITE is not
        // given.
        if (source)
            zip_source_free(source);
        return false;
    }
    // Recorded only after libzip took the member, so position i here matches index i in the
    // archive, as verify() expects. Lowercase, because toHex() gives lowercase and verify()
    // compares the bytes exactly.
    m_digests << qMakePair(member, sha256.toLower().toLatin1());
    return true;
}

bool ZipWriter::addBytes(const QString& member, const QByteArray& bytes, QString* error)
{
    if (!acceptable(member, error))
        return false;
    // libzip keeps a bare pointer to the bytes and does not free them (last argument 0). The
    // list's copy shares its data with the caller's array and keeps it alive; when the list grows,
    // only the handles move, not the bytes.
    m_buffers << bytes;
    zip_source_t* source = zip_source_buffer(m_archive, m_buffers.last().constData(), zip_uint64_t(bytes.size()), 0);
    if (!source || zip_file_add(m_archive, member.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        *error = tr("%1: cannot add it to the zip: %2").arg(member, libzipError());
        if (source)
            zip_source_free(source);
        return false;
    }
    m_digests << qMakePair(member, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return true;
}

bool ZipWriter::commit(const std::function<QString(int)>& nameFor, QString* path, QString* error)
{
    if (!m_archive) {
        *error = tr("the zip is not open");
        return false;
    }
    // The callbacks get this as their state and run inside zip_close below. The 0.01 asks for a
    // report about every hundredth of the work.
    if (m_progress) {
        zip_register_progress_callback_with_state(
            m_archive,
            0.01,
            [](zip_t*, double done, void* self) { static_cast<ZipWriter*>(self)->m_progress(done); },
            nullptr,
            this);
    }
    if (m_cancelled) {
        zip_register_cancel_callback_with_state(
            m_archive,
            [](zip_t*, void* self) { return static_cast<ZipWriter*>(self)->m_cancelled() ? 1 : 0; },
            nullptr,
            this);
    }
    // A cancel also arrives here as a failure. On failure zip_close leaves the archive allocated,
    // so its error can still be read and discard() must free it.
    if (zip_close(m_archive) < 0) {
        *error = tr("%1: the zip cannot be written: %2").arg(QDir::toNativeSeparators(m_folder), libzipError());
        discard();
        return false;
    }
    // zip_close freed the archive; its buffers are written.
    m_archive = nullptr;
    // m_temporary and m_digests stay, because verify() and place() still need them. From here on
    // m_cancelled is not asked again.
    m_buffers.clear();
    if (!verify(error)) {
        discard();
        return false;
    }
    // When nameFor(1) is taken and nameFor(2) is free, the second pass places the file. Only a
    // taken name moves on to the next; any other failure ends the search.
    for (int n = 1; n <= MaxNames; ++n) {
        const QString target = QDir(m_folder).filePath(nameFor(n));
        switch (place(target, error)) {
        case Placed::Yes:
            // The file now belongs to the caller; with the name cleared, a later discard() has
            // nothing to remove.
            m_temporary.clear();
            m_digests.clear();
            *path = target;
            return true;
        case Placed::Taken:
            continue;
        case Placed::Failed:
            discard();
            return false;
        }
    }
    *error = tr("%1: every name up to %2 is taken").arg(QDir::toNativeSeparators(m_folder), nameFor(MaxNames));
    discard();
    return false;
}

bool ZipWriter::acceptable(const QString& member, QString* error) const
{
    if (!m_archive) {
        *error = tr("the zip is not open");
        return false;
    }
    const QString refusal = MemberName::refusal(member);
    if (!refusal.isEmpty()) {
        *error = tr("%1: cannot go into the zip: %2").arg(member, refusal);
        return false;
    }
    return true;
}

bool ZipWriter::verify(QString* error) const
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(m_temporary).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        *error = tr("%1: the zip written cannot be read back: %2")
                     .arg(QDir::toNativeSeparators(m_folder), zipErrorText(code));
        return false;
    }
    const auto refuse = [&](const QString& text) {
        *error = text;
        zip_discard(archive);
        return false;
    };
    // Equal counts also make each index in the loop below valid for both the archive and
    // m_digests.
    if (zip_get_num_entries(archive, 0) != m_digests.size())
        return refuse(tr("%1: the zip written holds %2 members, not the %3 added")
                          .arg(QDir::toNativeSeparators(m_folder))
                          .arg(zip_get_num_entries(archive, 0))
                          .arg(m_digests.size()));
    // Reads 65536 bytes at a time, so memory use does not grow with the member and the cast to int
    // cannot overflow.
    QByteArray chunk(1 << 16, '\0');
    for (int i = 0; i < m_digests.size(); ++i) {
        const QString& member = m_digests.at(i).first;
        const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_UTF_8);
        if (!name || QString::fromUtf8(name) != member)
            return refuse(tr("%1: the zip written does not hold it where it was added").arg(member));
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file)
            return refuse(
                tr("%1: cannot be read back from the zip: %2").arg(member, zipErrorText(zip_get_error(archive))));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        zip_int64_t read = 0;
        while ((read = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()))) > 0)
            hash.addData(chunk.constData(), int(read));
        // The error belongs to the open member, so its text is taken before zip_fclose frees it.
        const QString readError = read < 0 ? zipErrorText(zip_file_get_error(file)) : QString();
        zip_fclose(file);
        if (!readError.isEmpty())
            return refuse(tr("%1: cannot be read back from the zip: %2").arg(member, readError));
        if (hash.result().toHex() != m_digests.at(i).second)
            return refuse(tr("%1: the zip holds other bytes than its SHA-256 was taken of; its file changed "
                             "while the zip was written")
                              .arg(member));
    }
    // Closes the archive without writing anything to it.
    zip_discard(archive);
    return true;
}

// Tries three ways in turn, going on to the next only when errno says the file system lacks the
// current one. Taken leaves the temporary file as it was, so commit() can try another name.
ZipWriter::Placed ZipWriter::place(const QString& target, QString* error)
{
    const QByteArray from = QFile::encodeName(m_temporary);
    const QByteArray to = QFile::encodeName(target);
    // errno is passed by value, so calls made while the message is built cannot change the code
    // reported.
    const auto failed = [&](int code) {
        *error = tr("%1: the zip cannot be put in place: %2").arg(QDir::toNativeSeparators(target), systemError(code));
        return Placed::Failed;
    };
    // A second name for the file fails when the target exists, whatever was
    // made there meanwhile; then the temporary name goes.
    if (::link(from.constData(), to.constData()) == 0) {
        // A failure here is only logged, since the target already names the complete archive.
        if (::unlink(from.constData()) != 0)
            DiagLog::plain(Q_FUNC_INFO) << "cannot remove" << m_temporary << systemError(errno);
        return Placed::Yes;
    }
    if (errno == EEXIST)
        return Placed::Taken;
    // FAT (a USB stick) has no hard links: EPERM; others say they do not
    // support them.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
        return failed(errno);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Yes;
    if (errno == EEXIST)
        return Placed::Taken;
    // EINVAL is how a file system reports that it does not know RENAME_NOREPLACE.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
        return failed(errno);
    // A file system with neither (some network and FUSE file systems):
    // look, then rename. A file made between the two would be replaced;
    // that window is as small as we can make it there.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return Placed::Taken;
    if (std::rename(from.constData(), to.constData()) != 0)
        return failed(errno);
    return Placed::Yes;
}
