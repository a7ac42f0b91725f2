#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// The modal questions and messages of the main window. The window asks
// through this object so that a test can answer in place of the operator.
class UserDialogs
{
public:
    virtual ~UserDialogs();

    // An existing folder, or empty when the operator cancels.
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);
    // An existing file, or empty when the operator cancels.
    virtual QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
    // A file name to write to, or empty when the operator cancels. Whether
    // to replace an existing file is asked apart, by the caller.
    virtual QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& start,
                                   const QString& filter);
    // Existing files, or none when the operator cancels.
    virtual QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start,
                                    const QString& filter);
    // The index of the item the operator picks, current at first; -1 when
    // the operator cancels.
    virtual int chooseItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                           int current);
    // An IANA time zone name among those the system knows, or empty.
    virtual QString chooseZone(QWidget* parent, const QString& current);
    // True only when the operator answers Yes to a warning. No is the
    // default and the Esc button: a warning comes before losing something.
    virtual bool warningYes(QWidget* parent, const QString& title, const QString& text);
    // True only when the operator answers Yes to a question.
    virtual bool questionYes(QWidget* parent, const QString& title, const QString& text);
    // True only when the operator answers Yes; No is the default and the
    // Esc button, for questions whose Yes loses something.
    virtual bool questionYesDefaultNo(QWidget* parent, const QString& title, const QString& text);
    virtual void critical(QWidget* parent, const QString& title, const QString& text);
    // Runs a dialog modally until the operator closes it.
    virtual void run(QDialog& dialog);
};
