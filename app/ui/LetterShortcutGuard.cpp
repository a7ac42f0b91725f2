/*
 * Claims printable keys for the focused text widget before Qt matches them to shortcuts. It judges
 * by the application's focus widget, not by the watched object.
 */
#include "ui/LetterShortcutGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A combo box that isn't editable takes no text, so shortcuts still work there.
bool takesText(const QWidget* widget)
{
    if (!widget)
        return false;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

bool LetterShortcutGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift is left out on purpose: Shift+A still types a letter, while Ctrl+O stays a command.
    const Qt::KeyboardModifiers command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (command == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint()
        && takesText(QApplication::focusWidget())) {
        // An accepted override tells Qt the widget wants the key itself.
        key->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
