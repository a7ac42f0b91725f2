#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The checksum list a client checks a pack with: the text `sha256sum -c`
// reads, "<64 hexadecimal digits>  <path>\n" per member, each path relative
// to the pack's root.
class Sha256Sums
{
public:
    // The name the list has in the pack.
    static QString fileName() { return QStringLiteral("SHA256SUMS"); }

    // sha256 in hexadecimal (either case; written in lowercase). False when
    // it is not 64 hexadecimal digits or path is no member's name
    // (MemberName): not relative, leaving the pack, or holding a line break
    // or backslash, which the list could not carry.
    bool add(const QString& path, const QString& sha256);
    QByteArray text() const;
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QVector<QByteArray> m_lines;
};
