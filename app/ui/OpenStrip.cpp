#include "ui/OpenStrip.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

OpenStrip::OpenStrip(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("openStrip"));
    m_label->setObjectName(QStringLiteral("openStripText"));
    m_bar->setObjectName(QStringLiteral("openStripBar"));
    m_cancel->setObjectName(QStringLiteral("openStripCancel"));
    m_bar->setRange(0, 100);
    m_bar->setMaximumWidth(160);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &OpenStrip::cancelRequested);
    retranslate();
}

void OpenStrip::showProgress(const QString& file, const QString& title, int percent)
{
    const QString name = QFileInfo(file).fileName();
    m_label->setText(title.isEmpty() ? name : QStringLiteral("%1: %2").arg(name, title));
    m_bar->setValue(percent);
}

void OpenStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OpenStrip::retranslate()
{
    m_cancel->setText(tr("Cancel opening"));
}
