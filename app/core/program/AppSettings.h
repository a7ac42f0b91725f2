#pragma once

#include "program/ProgramVersion.h"

#include <QString>

class QSettings;

// The program's identity, settings keys and the folders derived from them.
class AppSettings
{
public:
    static constexpr const char* OrganisationName = "Corvane";
    static constexpr const char* ProgramVersion = VANDREL_PROGRAM_VERSION;
    static constexpr const char* StyleName = "Fusion";
    static constexpr const char* KeyLanguage = "app/lang";
    static constexpr const char* KeyLanguageHandChanged = "app/lang_hand_changed";
    static constexpr const char* KeyLastFolder = "app/lastfolder";
    static constexpr const char* KeyProgramFolder = "app/programfolder";
    static constexpr const char* KeyCopyFolder = "app/copyfolder";

    // Sets the organisation, keeps the executable's base name as the
    // application name and makes file names and texts UTF-8 whatever the
    // locale (names that are not UTF-8 still open); call once after the
    // application object exists.
    static void applyIdentity();

    // Language to load at start-up: the locale's two letters unless the user
    // chose one by hand.
    static QString startupLanguage(const QString& localeName, const QSettings& settings);

    static QString lastFolder();
    static void setLastFolder(const QString& folder);
    // Where sampling programs were last saved or loaded, apart from the
    // data files' folder; the documents folder at first.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);
    // Where gauges were last read or dumped to, apart from the folder of the
    // data file last opened; the documents folder at first.
    static QString copyFolder();
    static void setCopyFolder(const QString& folder);

    // "<Documents>/VandrelLogs", created when missing; empty when it cannot be.
    static QString ensureLogFolder();
    // Where that folder is, whether or not it exists; empty without a
    // documents folder.
    static QString logFolder();
};
