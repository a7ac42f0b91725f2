/*
 * Tests a member's path against one rule after another and gives the translated reason of the
 * first rule it breaks, or an empty string when it breaks none.
 */
#include "report/MemberName.h"

#include <QStringList>

QString MemberName::refusal(const QString& name)
{
    if (name.isEmpty())
        return tr("a member needs a name");
    if (name.startsWith(QLatin1Char('/')))
        return tr("a member's name must not start with \"/\"");
    // Windows' unzip tools take a backslash for a folder, sha256sum for an
    // escape.
    if (name.contains(QLatin1Char('\\')))
        return tr("a member's name must not hold a backslash");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            return tr("a member's name must not hold a control character");
    }
    // Whole segments are compared, so "a/../b" is refused while "a..b/c" passes.
    if (name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return tr("a member's name must not hold a \"..\" segment");
    return QString();
}
