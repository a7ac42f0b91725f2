#pragma once

#include <QObject>
#include <QStringList>

class QTranslator;

// The program's languages: English (built in) and every "vandrel_<code>.qm"
// under ":/language/", each with the toolkit's own translation.
class Language : public QObject
{
    Q_OBJECT
public:
    explicit Language(QObject* parent = nullptr);
    ~Language() override;

    QStringList languages() const { return m_codes; }
    QString current() const { return m_current; }

    // Installs the translations of code; an unknown code or a missing file
    // leaves the program in English. Returns whether the program's own
    // translation was found.
    bool load(const QString& code);

signals:
    void languageChanged(const QString& code);

private:
    void removeTranslators();

    QStringList m_codes;
    QString m_current;
    QTranslator* m_program = nullptr;
    QTranslator* m_toolkit = nullptr;
};
