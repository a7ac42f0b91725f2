/*
 * Moves a program between the editor and a text file, with the operator's answers in between.
 * Saving takes the editor's program, settles which gauge's column is meant, turns it into text and
 * parses that text back before a file name is asked for; only then is the file written. Loading
 * parses the whole file first and hands the result to the editor last. Both directions parse under
 * the limits of the loaded drivers, and at each question a cancel ends the action without a
 * message.
 */
#include "ui/ProgramFileActions.h"

#include "gauges/IToolManager.h"
#include "jobs/CyclogramFile.h"
#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/UserDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Cyclogram files are plain text; Load shows them by this suffix.
const QString Suffix = QStringLiteral("txt");

QString loadFilter()
{
    return ProgramFileActions::tr("Cyclogram files (*.txt);;All files (*)");
}

// Save offers cyclogram files only, so that a name typed without a suffix
// gets the one Load looks for.
QString saveFilter()
{
    return ProgramFileActions::tr("Cyclogram files (*.txt)");
}

// "step" and "step." both become "step.txt"; "step.dat" has a suffix and stays as typed.
QString withSuffix(const QString& path)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + (path.endsWith(QLatin1Char('.')) ? Suffix : QLatin1Char('.') + Suffix);
}

// What the loaded drivers' models take: a file that none of them could run
// is neither saved nor loaded.
ProgramLimits gaugeLimits()
{
    // Asked anew for each save and load, so the limits follow the drivers loaded at that moment;
    // without a tool manager the default limits apply.
    const IToolManager* tools = appContext.toolManager();
    return tools ? tools->programLimits() : ProgramLimits();
}

} // namespace

// The window owns this object and this object owns both actions, so none of them needs deleting by
// hand.
ProgramFileActions::ProgramFileActions(CycloGrammaEditor* editor, QWidget* window,
                                       std::function<UserDialogs&()> dialogs)
    : QObject(window)
    , m_editor(editor)
    , m_window(window)
    , m_dialogs(std::move(dialogs))
    , m_save(new QAction(this))
    , m_load(new QAction(this))
{
    m_save->setObjectName(QStringLiteral("actionSaveProgram"));
    m_load->setObjectName(QStringLiteral("actionLoadProgram"));
    connect(m_save, &QAction::triggered, this, &ProgramFileActions::save);
    connect(m_load, &QAction::triggered, this, &ProgramFileActions::load);
    retranslate();
}

// Nothing here listens for a change of language, so the owner has to call this when it happens.
void ProgramFileActions::retranslate()
{
    m_save->setText(tr("Save program..."));
    m_load->setText(tr("Load program..."));
}

// Writes each shown gauge's column as file text and counts the different texts. With one text or
// none the program passed in stays as it is and nothing is asked; otherwise it is replaced by the
// chosen gauge's column.
bool ProgramFileActions::chooseProgram(Cyclogramma* program)
{
    // Compared as the file would hold them: what it cannot tell apart is no difference.
    const QList<IDeviceId> gauges = m_editor->shownGauges();
    const QMap<IDeviceId, QSharedPointer<Cyclogramma>> programs = m_editor->cyclograms();
    QStringList texts;
    QStringList names;
    for (IDeviceId id : gauges) {
        texts << CyclogramFile::write(*programs.value(id));
        names << m_editor->gaugeName(id);
    }
    // Only the texts lose their duplicates. The names stay parallel to the gauges, so the index
    // the dialog returns can be used on the gauges directly: three gauges with the texts P, P, Q
    // leave two texts but still offer three names.
    texts.removeDuplicates();
    if (texts.size() <= 1)
        return true;
    // The current gauge is preselected; when it is not among those shown, indexOf gives -1 and the
    // first one is taken instead.
    const int chosen =
        m_dialogs().chooseItem(m_window,
                               tr("Save program"),
                               tr("The gauges' columns differ, and a cyclogram file holds one program. "
                                  "Choose the gauge whose column is saved; the other gauges' columns are not saved."),
                               names,
                               qMax(0, gauges.indexOf(m_editor->currentDevice())));
    // A cancelled dialog gives an index outside the list; the program is then left untouched and
    // the save ends.
    if (chosen < 0 || chosen >= gauges.size())
        return false;
    *program = *programs.value(gauges.at(chosen));
    return true;
}

void ProgramFileActions::save()
{
    UserDialogs& dialogs = m_dialogs();
    const QString title = tr("Save program");
    Cyclogramma program = m_editor->programToSave();
    if (program.isEmpty()) {
        dialogs.critical(m_window, title, tr("There is no program to save: select a gauge and enter its steps."));
        return;
    }
    if (!chooseProgram(&program))
        return;
    // Refused before a file is chosen: what cannot be loaded again is not written.
    const QString text = CyclogramFile::write(program);
    // The same parser and the same limits as in load(), so a program that passes here is judged as
    // it would be when read back.
    CyclogramFile check(gaugeLimits());
    if (!check.parse(text)) {
        dialogs.critical(
            m_window, title, tr("This program cannot be saved as a cyclogram file: %1").arg(check.errorString()));
        return;
    }
    const QString chosen = dialogs.chooseSaveFile(m_window, title, AppSettings::programFolder(), saveFilter());
    if (chosen.isEmpty())
        return;
    // The suffix is added before the test for an existing file: for "step" the question has to be
    // about "step.txt", a name the file dialog may not have seen.
    const QString path = withSuffix(chosen);
    // The folder is remembered as soon as a name is chosen, even if the operator then declines to
    // replace the file or the writing fails.
    AppSettings::setProgramFolder(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path)
        && !dialogs.questionYesDefaultNo(
            m_window, title, tr("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(path)))) {
        return;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure at any of
    // the three steps leaves an existing file with its old content.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure: commit is then not reached, and the destructor discards
    // the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        dialogs.critical(
            m_window, title, tr("%1 was not written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void ProgramFileActions::load()
{
    UserDialogs& dialogs = m_dialogs();
    const QString title = tr("Load program");
    const QString path = dialogs.chooseFile(m_window, title, AppSettings::programFolder(), loadFilter());
    if (path.isEmpty())
        return;
    // Remembered before the file is read, so a file with errors still moves the folder.
    AppSettings::setProgramFolder(QFileInfo(path).absolutePath());
    CyclogramFile file(gaugeLimits());
    // The editor is not touched until the whole file has been parsed, so an error in the last line
    // changes as little as one in the first.
    if (!file.load(path)) {
        dialogs.critical(
            m_window, title, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    QString error;
    // The editor may still refuse a program that parsed; its own reason is then shown.
    if (!m_editor->applyProgram(file.cyclogram(), &error))
        dialogs.critical(m_window, title, error);
}
