#include "ui/ProgramFileActions.h"

#include "jobs/CyclogramFile.h"
#include "program/AppSettings.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/UserDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString fileFilter()
{
    return ProgramFileActions::tr("Cyclogram files (*.txt);;All files (*)");
}

} // namespace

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

void ProgramFileActions::retranslate()
{
    m_save->setText(tr("Save program..."));
    m_load->setText(tr("Load program..."));
}

void ProgramFileActions::save()
{
    UserDialogs& dialogs = m_dialogs();
    const QString title = tr("Save program");
    const Cyclogramma program = m_editor->programToSave();
    if (program.isEmpty()) {
        dialogs.critical(m_window, title, tr("There is no program to save: select a gauge and enter its steps."));
        return;
    }
    // Refused before a file is chosen: what cannot be loaded again is not written.
    const QString text = CyclogramFile::write(program);
    CyclogramFile check;
    if (!check.parse(text)) {
        dialogs.critical(
            m_window, title, tr("This program cannot be saved as a cyclogram file: %1").arg(check.errorString()));
        return;
    }
    const QString path = dialogs.chooseSaveFile(m_window, title, AppSettings::lastFolder(), fileFilter());
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)
        && !dialogs.questionYesDefaultNo(
            m_window, title, tr("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(path)))) {
        return;
    }
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        dialogs.critical(
            m_window, title, tr("%1 was not written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void ProgramFileActions::load()
{
    UserDialogs& dialogs = m_dialogs();
    const QString title = tr("Load program");
    const QString path = dialogs.chooseFile(m_window, title, AppSettings::lastFolder(), fileFilter());
    if (path.isEmpty())
        return;
    CyclogramFile file;
    if (!file.load(path)) {
        dialogs.critical(
            m_window, title, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    QString error;
    if (!m_editor->applyProgram(file.cyclogram(), &error))
        dialogs.critical(m_window, title, error);
}
