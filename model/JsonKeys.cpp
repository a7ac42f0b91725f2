#include "model/JsonKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QVector>

namespace {

// Deeper than Qt's parser goes: such a text is refused by it anyway.
constexpr int MaxDepth = 1024;

struct Scope
{
    bool object = false;
    // In an object: the next string is a key.
    bool keyNext = false;
    QSet<QString> keys;
};

// A key as the parser reads it: escapes decoded by the parser itself, on an
// array holding only that string (which can repeat no key).
QString decoded(const QByteArray& quoted)
{
    if (!quoted.contains('\\'))
        return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    const QJsonDocument one = QJsonDocument::fromJson('[' + quoted + ']');
    return one.isArray() ? one.array().at(0).toString() : QString();
}

} // namespace

bool JsonKeys::repeatsKey(const QByteArray& text, QString* repeated)
{
    QVector<Scope> scopes;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const char c = text.at(i);
        switch (c) {
        case '{':
        case '[':
            if (scopes.size() >= MaxDepth)
                return false;
            scopes.append(Scope{c == '{', c == '{', {}});
            break;
        case '}':
        case ']':
            if (scopes.isEmpty())
                return false;
            scopes.removeLast();
            break;
        case ',':
            if (!scopes.isEmpty() && scopes.last().object)
                scopes.last().keyNext = true;
            break;
        case ':':
            if (!scopes.isEmpty())
                scopes.last().keyNext = false;
            break;
        case '"': {
            const int start = i;
            for (++i; i < n && text.at(i) != '"'; ++i) {
                if (text.at(i) == '\\')
                    ++i;
            }
            if (i >= n)
                return false;
            if (scopes.isEmpty() || !scopes.last().keyNext)
                break;
            const QString key = decoded(text.mid(start, i - start + 1));
            if (scopes.last().keys.contains(key)) {
                *repeated = key;
                return true;
            }
            scopes.last().keys.insert(key);
            break;
        }
        default:
            break;
        }
    }
    return false;
}
