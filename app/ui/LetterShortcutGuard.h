#pragma once

#include <QObject>

// Keeps the window's one-letter shortcuts (O, S, A) from firing while a text
// field, spin box or editable combo box has the focus, read-only ones too:
// there the letter is typed, not a command.
class LetterShortcutGuard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;
};
