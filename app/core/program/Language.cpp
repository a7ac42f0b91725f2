/*
 * Finds the program's translations among the embedded resources and swaps the active translators.
 * setLanguage() takes both out, reloads them and installs them again; a translation that cannot be
 * loaded is logged, not reported to the caller.
 */
#include "program/Language.h"

#include "model/DiagLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

const QString Folder = QStringLiteral(":/language/");

QStringList translationFiles()
{
    return QDir(Folder).entryList({QStringLiteral("vandrel_*.qm")}, QDir::Files, QDir::Unsorted);
}

// The two letters after the first underscore of "vandrel_ru.qm".
QString codeOf(const QString& fileName)
{
    // In "vandrel_ru.qm" the underscore is at 7, so the two characters from 8 are taken. A longer
    // code such as "pt_BR" would be cut to "pt".
    return fileName.mid(fileName.indexOf(QLatin1Char('_')) + 1, 2);
}

} // namespace

Language::Language(QObject* parent)
    : QObject(parent)
{
    m_languages << QStringLiteral("en");
    for (const QString& file : translationFiles())
        m_languages << codeOf(file);
}

Language::~Language()
{
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_toolkit);
}

QString Language::fileFor(const QString& lang)
{
    if (lang.contains(QLatin1String("en")))
        return QString();
    for (const QString& file : translationFiles()) {
        if (lang.contains(codeOf(file)))
            return Folder + file;
    }
    return QString();
}

void Language::setLanguage(const QString& lang)
{
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_toolkit);

    // The list needs an exact match: "ru_RU" gets no program file here, although fileFor() alone
    // would match it to "ru".
    const QString path = m_languages.contains(lang) ? fileFor(lang) : QString();
    const QString toolkitFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // A failed load leaves a translator empty, which translates nothing.
    if (!m_toolkit.load(QStringLiteral("qt_") + lang, toolkitFolder) && lang != QLatin1String("en"))
        DiagLog::plain(Q_FUNC_INFO) << "no toolkit translation for" << lang << "in" << toolkitFolder;
    if (path.isEmpty()) {
        // Loading an empty name drops the previous language's texts from the translator.
        m_program.load(QString());
        if (!lang.contains(QLatin1String("en")))
            DiagLog::plain(Q_FUNC_INFO) << "no program translation for" << lang << ": the program stays English";
    } else if (!m_program.load(path)) {
        DiagLog::plain(Q_FUNC_INFO) << "cannot load" << path;
    }

    // Qt searches the translator installed last first, so the program's texts take precedence over
    // the toolkit's.
    QCoreApplication::installTranslator(&m_toolkit);
    QCoreApplication::installTranslator(&m_program);
}
