#pragma once

// Walks what a window shows and notes every text that is still English
// where the operator chose Russian, and every label, button or table cell
// narrower than its text (the text is cut). Texts that are not language are
// passed over: numbers, units, codes and mnemonics in capitals, file format
// names, model and program names, paths, file and host names, language
// codes, and what is quoted.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringList>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QWidget>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

class TextAudit
{
public:
    // The window, every descendant it shows, and every menu it holds (menus
    // are shown when opened, so they are read whether open or not).
    void walk(QWidget* window)
    {
        m_window = window;
        readWidget(window);
        const QList<QWidget*> children = window->findChildren<QWidget*>();
        for (QWidget* child : children) {
            if (auto* menu = qobject_cast<QMenu*>(child))
                readMenu(menu);
            else if (child->isVisibleTo(window))
                readWidget(child);
        }
        if (auto* main = qobject_cast<QMainWindow*>(window)) {
            if (main->statusBar())
                note(pathOf(main->statusBar()), QStringLiteral("message"), main->statusBar()->currentMessage());
        }
    }

    // "path [what]: text" of each text still in English.
    QStringList untranslated() const { return m_untranslated; }
    // "path: shown width < needed width" of each cut text.
    QStringList cut() const { return m_cut; }

    // Whether English words are left once what is not language is taken out.
    static bool isEnglish(const QString& shown)
    {
        QString text = Qt::mightBeRichText(shown) ? QTextDocumentFragment::fromHtml(shown).toPlainText() : shown;
        // "&Open" underlines the O; "&&" is an ampersand.
        text.replace(QRegularExpression(QStringLiteral("&(?=\\S)")), QString());
        if (languageCodes().contains(text.trimmed()))
            return false;
        static const QList<QRegularExpression> notLanguage{
            // Quoted: what a file must hold or what the operator typed.
            QRegularExpression(QStringLiteral("\"[^\"]*\"|«[^»]*»")),
            // Paths, time zone ids, "Kg/cm2".
            QRegularExpression(QStringLiteral("\\S*[/\\\\]\\S*")),
            // File and host names, suffixes, version numbers.
            QRegularExpression(QStringLiteral("[\\w*-]*(\\.[\\w*-]+)+")),
            // Model names.
            QRegularExpression(QStringLiteral("\\bTuvo-?K\\w*")),
            // Units and file formats, in any case the program writes them.
            QRegularExpression(QStringLiteral("\\b(MPa|kPa|Pa|Psi|BarA|Bar|mA\\*H|LAS|TAB|BSP|CSV)\\b"),
                               QRegularExpression::CaseInsensitiveOption),
        };
        for (const QRegularExpression& pattern : notLanguage)
            text.remove(pattern);
        for (const QString& name : {QCoreApplication::applicationName(), QStringLiteral("Corvane")})
            text.remove(name);
        // English abbreviations in capitals that a Russian reader does not
        // read as codes.
        static const QRegularExpression abbreviation(QStringLiteral("\\bSN\\b"));
        if (abbreviation.match(text).hasMatch())
            return true;
        // A word with a small letter; words all in capitals are codes and mnemonics.
        static const QRegularExpression word(QStringLiteral("\\b[A-Za-z]*[a-z][A-Za-z]*\\b"));
        auto words = word.globalMatch(text);
        while (words.hasNext()) {
            if (words.next().capturedLength() >= 2)
                return true;
        }
        return false;
    }

private:
    static QStringList languageCodes() { return {QStringLiteral("en"), QStringLiteral("ru")}; }

    QString pathOf(const QObject* object) const
    {
        QStringList names;
        for (const QObject* at = object; at; at = at->parent()) {
            names.prepend(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                     : at->objectName());
            if (at == m_window)
                break;
        }
        return names.join(QLatin1Char('/'));
    }

    void note(const QString& path, const QString& what, const QString& text)
    {
        if (isEnglish(text))
            m_untranslated << QStringLiteral("%1 [%2]: %3").arg(path, what, text);
    }

    void noteWidth(const QString& path, int shown, int needed)
    {
        if (shown < needed)
            m_cut << QStringLiteral("%1: %2 < %3").arg(path).arg(shown).arg(needed);
    }

    void readWidget(QWidget* widget)
    {
        const QString path = pathOf(widget);
        if (widget->isWindow() || qobject_cast<QDockWidget*>(widget) || qobject_cast<QToolBar*>(widget))
            note(path, QStringLiteral("title"), widget->windowTitle());
        note(path, QStringLiteral("tool tip"), widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            note(path, QStringLiteral("label"), label->text());
            if (!label->text().isEmpty() && !label->wordWrap())
                noteWidth(path, label->width(), label->sizeHint().width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            note(path, QStringLiteral("button"), button->text());
            if (!button->text().isEmpty())
                noteWidth(path, button->width(), button->sizeHint().width());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            note(path, QStringLiteral("group"), group->title());
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            note(path, QStringLiteral("placeholder"), line->placeholderText());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                note(path, QStringLiteral("item %1").arg(i), combo->itemText(i));
        } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            note(path, QStringLiteral("prefix"), spin->prefix());
            note(path, QStringLiteral("suffix"), spin->suffix());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && !qobject_cast<QHeaderView*>(view)) {
            // A header is read with the table it heads.
            readView(view, path);
        } else if (auto* plotText = qobject_cast<QwtTextLabel*>(widget)) {
            // The plot's title and its legend entries.
            note(path, QStringLiteral("plot text"), plotText->text().text());
        } else if (auto* scale = qobject_cast<QwtScaleWidget*>(widget)) {
            note(path, QStringLiteral("axis title"), scale->title().text());
        }
        for (QAction* action : widget->actions())
            readAction(action, path);
    }

    void readView(QAbstractItemView* view, const QString& path)
    {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        if (auto* table = qobject_cast<QTableView*>(view)) {
            if (table->horizontalHeader()->isVisible()) {
                for (int column = 0; column < model->columnCount(); ++column)
                    note(path,
                         QStringLiteral("header %1").arg(column),
                         model->headerData(column, Qt::Horizontal).toString());
            }
            if (table->verticalHeader()->isVisible()) {
                for (int row = 0; row < model->rowCount(); ++row)
                    note(path,
                         QStringLiteral("row header %1").arg(row),
                         model->headerData(row, Qt::Vertical).toString());
            }
        }
        // Cells the operator types into hold data, not the program's words.
        const bool editable = view->editTriggers() != QAbstractItemView::NoEditTriggers;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                if (text.isEmpty() || (editable && model->flags(index).testFlag(Qt::ItemIsEditable)))
                    continue;
                const QString cell = QStringLiteral("%1 cell %2,%3").arg(path).arg(row).arg(column);
                note(cell, QStringLiteral("item"), text);
                const QRect rect = view->visualRect(index);
                if (rect.intersects(view->viewport()->rect()))
                    noteWidth(cell, rect.width(), view->sizeHintForIndex(index).width());
            }
        }
    }

    void readMenu(QMenu* menu)
    {
        const QString path = pathOf(menu);
        note(path, QStringLiteral("menu"), menu->title());
        for (QAction* action : menu->actions())
            readAction(action, path);
    }

    void readAction(QAction* action, const QString& path)
    {
        if (action->isSeparator() || !action->isVisible())
            return;
        const QString name = action->objectName().isEmpty() ? action->text() : action->objectName();
        note(path + QLatin1Char('/') + name, QStringLiteral("action"), action->text());
        note(path + QLatin1Char('/') + name, QStringLiteral("action tool tip"), action->toolTip());
    }

    QWidget* m_window = nullptr;
    QStringList m_untranslated;
    QStringList m_cut;
};
