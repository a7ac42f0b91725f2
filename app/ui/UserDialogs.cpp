/*
 * Answers each question with one of Qt's standard dialogs, and turns the dialog's outcome into a
 * plain value such as a path, an index or a bool. Each call blocks in a nested event loop until
 * the operator is done, so timers and other events can still run in the window meanwhile. No state
 * is kept between calls.
 */
#include "ui/UserDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimeZone>

UserDialogs::~UserDialogs() = default;

QString UserDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    // DontResolveSymlinks returns a linked folder under the path that was picked, not under its
    // target.
    return QFileDialog::getExistingDirectory(
        parent, caption, start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

QString UserDialogs::chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString UserDialogs::chooseSaveFile(QWidget* parent, const QString& caption, const QString& start,
                                    const QString& filter)
{
    // Without DontConfirmOverwrite the operator would be asked twice about the same file.
    return QFileDialog::getSaveFileName(parent, caption, start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QStringList UserDialogs::chooseFiles(QWidget* parent, const QString& caption, const QString& start,
                                     const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, start, filter);
}

int UserDialogs::chooseItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                            int current)
{
    bool ok = false;
    const QString item = QInputDialog::getItem(parent, title, label, items, current, false, &ok);
    // The index is looked up by text, so with duplicates the first match wins: picking the last of
    // A, B, A yields 0. The list is not editable, so free text cannot be entered.
    return ok ? items.indexOf(item) : -1;
}

QString UserDialogs::chooseZone(QWidget* parent, const QString& current)
{
    QStringList zones;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        // Keeps region names such as Europe/Berlin and drops ids without a slash, such as UTC.
        if (id.contains('/'))
            zones << QString::fromUtf8(id);
    }
    bool ok = false;
    const QString zone = QInputDialog::getItem(parent,
                                               QObject::tr("Time zone"),
                                               QObject::tr("Show and export times in:"),
                                               zones,
                                               qMax(0, zones.indexOf(current)),
                                               false,
                                               &ok);
    return ok ? zone : QString();
}

namespace {

// Enter and Esc both answer No: only choosing Yes itself goes ahead.
bool yesOverDefaultNo(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

bool UserDialogs::warningYes(QWidget* parent, const QString& title, const QString& text)
{
    return yesOverDefaultNo(QMessageBox::Warning, parent, title, text);
}

bool UserDialogs::questionYes(QWidget* parent, const QString& title, const QString& text)
{
    // NoButton leaves the choice of default to QMessageBox, so Enter may answer Yes here, unlike
    // in yesOverDefaultNo.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        == QMessageBox::Yes;
}

bool UserDialogs::questionYesDefaultNo(QWidget* parent, const QString& title, const QString& text)
{
    return yesOverDefaultNo(QMessageBox::Question, parent, title, text);
}

void UserDialogs::critical(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

void UserDialogs::run(QDialog& dialog)
{
    // The result code is dropped; a caller that needs the outcome reads it from the dialog, which
    // it still owns.
    dialog.exec();
}
