/*
 * Finds the translations held in the program's resources and switches between them. The
 * constructor collects the language codes, with English first; load() takes out the previous pair
 * of translators before it installs the program's and the toolkit's for the new code. Both
 * translators are owned here, and a null pointer means that none is installed.
 */
#include "Language.h"

#include "DiagLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

Language::Language(QObject* parent)
    : QObject(parent)
    , m_current(QStringLiteral("en"))
{
    m_codes << QStringLiteral("en");
    const QStringList files = QDir(QStringLiteral(":/language/")).entryList({QStringLiteral("vandrel_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Cuts the 8 characters of "vandrel_" and the 3 of ".qm": "vandrel_de.qm" leaves "de".
        const QString code = file.mid(8, file.size() - 8 - 3);
        if (!m_codes.contains(code))
            m_codes << code;
    }
}

Language::~Language()
{
    removeTranslators();
}

void Language::removeTranslators()
{
    for (QTranslator* translator : {m_program, m_toolkit}) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    // Cleared so that the next call, from load() or the destructor, does not delete the same
    // translators again.
    m_program = nullptr;
    m_toolkit = nullptr;
}

bool Language::load(const QString& code)
{
    removeTranslators();
    m_current = code;
    bool found = false;
    if (code != QLatin1String("en")) {
        auto* program = new QTranslator;
        if (program->load(QStringLiteral(":/language/vandrel_%1.qm").arg(code))) {
            QCoreApplication::installTranslator(program);
            m_program = program;
            found = true;
        } else {
            DiagLog::plain(Q_FUNC_INFO) << "no translation for" << code;
            delete program;
        }
    }
    // The toolkit's translation is optional: without it the result of load() is the same.
    auto* toolkit = new QTranslator;
    if (toolkit->load(QStringLiteral("qt_%1").arg(code), QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkit);
        m_toolkit = toolkit;
    } else {
        delete toolkit;
    }
    // Emitted after both translators are in place, so that a slot which fetches its texts again
    // gets the new language.
    emit languageChanged(code);
    return found || code == QLatin1String("en");
}
