/*
 * Lays a label, a bar and a cancel button side by side and keeps them up to date for a subclass,
 * which supplies the object name and the button's caption. showProgress fills the label and the
 * bar; a click is passed on as a signal, and stopping the work is left to whoever receives it. The
 * subclass has to call retranslate in its own constructor, because the pure virtual cancelText
 * cannot be called from this one; later language changes arrive through changeEvent.
 */
#include "ui/ProgressStrip.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

ProgressStrip::ProgressStrip(const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(this))
{
    setObjectName(name);
    m_label->setObjectName(name + QStringLiteral("Text"));
    m_bar->setObjectName(name + QStringLiteral("Bar"));
    m_cancel->setObjectName(name + QStringLiteral("Cancel"));
    m_bar->setRange(0, 100);
    m_bar->setMaximumWidth(160);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    // Signal to signal: the strip does not note the click, so the button stays enabled and further
    // clicks are passed on too.
    connect(m_cancel, &QPushButton::clicked, this, &ProgressStrip::cancelRequested);
}

void ProgressStrip::showProgress(const QString& file, const QString& title, int percent)
{
    const QString name = QFileInfo(file).fileName();
    // The two-argument arg fills both places in one pass, so a file name that itself contains "%2"
    // comes out unchanged. Without a title the colon goes as well.
    m_label->setText(title.isEmpty() ? name : QStringLiteral("%1: %2").arg(name, title));
    // The bar ignores a value outside its range of 0 to 100 and keeps the one before.
    m_bar->setValue(percent);
}

void ProgressStrip::retranslate()
{
    m_cancel->setText(cancelText());
}

void ProgressStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
