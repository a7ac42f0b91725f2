#pragma once

#include <QObject>
#include <QStringList>
#include <QTranslator>

// The program's languages: English, which is built in, and one more for every
// "vandrel_<code>.qm" under ":/language/". Owns the two translators of the
// current language, the program's own and the toolkit's.
class Language : public QObject
{
    Q_OBJECT
public:
    explicit Language(QObject* parent = nullptr);
    ~Language() override;

    // "en" first, then the code of every translation file found.
    QStringList languages() const { return m_languages; }

    // Installs the translators of lang; installing sends every window a
    // language-change event. A code without a translation file leaves the
    // program's texts English and still loads the toolkit's own translation.
    void setLanguage(const QString& lang);

    // Resource path of the program's translation for lang; empty for English
    // and for a code without a file.
    static QString fileFor(const QString& lang);

private:
    QStringList m_languages;
    QTranslator m_toolkit;
    QTranslator m_program;
};
