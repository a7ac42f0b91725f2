/*
 * Builds the checksum list in memory one line at a time: add() checks the digest and the path and
 * stores a finished line, and text() joins those lines in the order they were added.
 */
#include "report/Sha256Sums.h"

#include "report/MemberName.h"

namespace {

bool isHexDigest(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    }
    return true;
}

} // namespace

bool Sha256Sums::add(const QString& path, const QString& sha256)
{
    // sha256sum escapes a name with a backslash or a line break; ours never
    // need it.
    if (!isHexDigest(sha256) || !MemberName::refusal(path).isEmpty())
        return false;
    // toLatin1 loses nothing, because isHexDigest let only ASCII digits and letters through.
    m_lines << sha256.toLower().toLatin1() + "  " + path.toUtf8() + '\n';
    return true;
}

QByteArray Sha256Sums::text() const
{
    QByteArray text;
    for (const QByteArray& line : m_lines)
        text += line;
    return text;
}
