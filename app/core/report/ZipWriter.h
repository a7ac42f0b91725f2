#pragma once

#include <QByteArrayList>
#include <QCoreApplication>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

struct zip;

// A zip archive written through libzip into a temporary file in the folder
// it is meant for, then put in place under the first free name: a file of
// that name, even one made while the archive was written, is never
// replaced. Members are read from their files while the archive is
// written, so a large log is never held in memory; libzip switches to
// ZIP64 for large members and archives by itself. Every libzip error
// reaches the caller with its reason. Nothing is left behind when the
// archive is not committed. Each member's SHA-256 is known before it is
// written, and the written archive is read back and compared with them
// before it is put in place: a file that changed between its digest and
// its writing (a read resumed into it, a file replaced) refuses the
// archive rather than ship bytes its checksum list does not describe.
class ZipWriter
{
    Q_DECLARE_TR_FUNCTIONS(ZipWriter)

public:
    // Fraction 0..1 of the archive written.
    using Progress = std::function<void(double)>;
    // True to stop writing.
    using Cancelled = std::function<bool()>;

    explicit ZipWriter(const QString& folder);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts a new archive; false with the reason.
    bool open(QString* error);
    // member is the name inside the archive ("logs/a.las"); path is read
    // when the archive is committed and must then still hold the bytes
    // whose SHA-256 (hexadecimal) is sha256.
    bool addFile(const QString& member, const QString& path, const QString& sha256, QString* error);
    bool addBytes(const QString& member, const QByteArray& bytes, QString* error);

    void setProgress(const Progress& progress) { m_progress = progress; }
    void setCancelled(const Cancelled& cancelled) { m_cancelled = cancelled; }

    // Writes the archive and puts it in the folder under nameFor(1), or
    // when that is taken nameFor(2), nameFor(3), ... (names, not paths).
    // True with the path it went to; false with the reason, and nothing of
    // the archive left in the folder.
    bool commit(const std::function<QString(int)>& nameFor, QString* path, QString* error);

    // How many names commit tries before it gives up.
    static constexpr int MaxNames = 999;

private:
    enum class Placed { Yes, Taken, Failed };

    // Moves the written temporary file to target unless target exists.
    Placed place(const QString& target, QString* error);
    // False with the reason when the archive is not open or member is no
    // name a member may have (MemberName).
    bool acceptable(const QString& member, QString* error) const;
    // Reads the closed archive back: every member in the order added, each
    // with its digest. False with the member named when one differs.
    bool verify(QString* error) const;
    QString libzipError() const;
    void discard();

    QString m_folder;
    QString m_temporary;
    zip* m_archive = nullptr;
    // The bytes of addBytes, kept until libzip has written them.
    QByteArrayList m_buffers;
    // Each member's name and its SHA-256 in lowercase hexadecimal, in the
    // order they were added.
    QVector<QPair<QString, QByteArray>> m_digests;
    Progress m_progress;
    Cancelled m_cancelled;
};
