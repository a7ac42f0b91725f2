/*
 * Picks the start-up language and keeps the remembered folders, opening a fresh QSettings for each
 * folder access. Such an object takes its organisation and application name from QCoreApplication,
 * so applyIdentity() must run before the folder methods are used.
 */
#include "program/AppSettings.h"

#include "model/FileNameCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

void AppSettings::applyIdentity()
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QString::fromLatin1(OrganisationName));
    QCoreApplication::setApplicationName(name);
    FileNameCodec::install();
}

QString AppSettings::startupLanguage(const QString& localeName, const QSettings& settings)
{
    // A stored language counts only with this flag set; otherwise a locale "de_DE" gives "de".
    if (settings.value(QString::fromLatin1(KeyLanguageHandChanged), false).toBool())
        return settings.value(QString::fromLatin1(KeyLanguage), QStringLiteral("en")).toString();
    return localeName.left(2);
}

namespace {

QString folderSetting(const char* key)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder stands in only while the key is absent; a stored folder is returned
    // without checking that it still exists.
    return QSettings().value(QString::fromLatin1(key), documents).toString();
}

} // namespace

QString AppSettings::lastFolder()
{
    return folderSetting(KeyLastFolder);
}

void AppSettings::setLastFolder(const QString& folder)
{
    QSettings().setValue(QString::fromLatin1(KeyLastFolder), folder);
}

QString AppSettings::programFolder()
{
    return folderSetting(KeyProgramFolder);
}

void AppSettings::setProgramFolder(const QString& folder)
{
    QSettings().setValue(QString::fromLatin1(KeyProgramFolder), folder);
}

QString AppSettings::copyFolder()
{
    return folderSetting(KeyCopyFolder);
}

void AppSettings::setCopyFolder(const QString& folder)
{
    QSettings().setValue(QString::fromLatin1(KeyCopyFolder), folder);
}

QString AppSettings::logFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty path would make QDir mean the current directory, hence the test.
    return documents.isEmpty() ? QString() : QDir(documents).filePath(QStringLiteral("VandrelLogs"));
}

QString AppSettings::ensureLogFolder()
{
    const QString folder = logFolder();
    // mkpath() also returns true when the folder already exists.
    return !folder.isEmpty() && QDir().mkpath(folder) ? folder : QString();
}
