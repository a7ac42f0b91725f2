/*
 * Lays out a frameless box with an image panel on the left, and the program's details above a
 * Close button on the right. The constructor builds the widgets once through setupUi, which ends
 * in retranslateUi. A language change event runs retranslateUi again, so the texts and the box's
 * size follow the new language while it is open.
 */
#include "ui/aboutDlg.h"

#include "program/AppSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The quote and bracket in the middle end the href attribute that aboutText opens, so what
// precedes them is the link's target and what follows is its visible label. A stored setting needs
// the same two-part form.
const char* const DefaultWebAddress = "https://corvane.example/vandrel'>corvane.example";

} // namespace

aboutDlg::aboutDlg(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    // Qt::Sheet makes this a window of its own even with a parent. It has no frame and so no
    // title-bar button, which is why the box carries its own Close button.
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void aboutDlg::setupUi()
{
    setObjectName(QStringLiteral("aboutDlg"));
    // At least the size the box was drawn for; wider where a language's
    // texts (the link line above all) need it.
    setMinimumSize(400, 300);
    resize(400, 300);
    // A style without a selector also reaches the child widgets, so the panel and the button set
    // their own backgrounds to differ.
    setStyleSheet(QStringLiteral("background-color: rgb(188, 188, 188);"));

    m_horizontalLayout2 = new QHBoxLayout(this);
    m_horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("widget"));
    m_panel->setStyleSheet(
        QStringLiteral("background-color: qlineargradient(spread:pad, x1:0.477, y1:1, x2:0.460364, y2:0, "
                       "stop:0.0280899 rgba(85, 85, 85, 255), stop:0.994382 rgba(190, 188, 187, 255));"));
    m_verticalLayout = new QVBoxLayout(m_panel);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_image = new QLabel(m_panel);
    m_image->setObjectName(QStringLiteral("label"));
    m_image->setPixmap(QPixmap(QStringLiteral("://logo.png")));
    // Stretches the image to fill the label, without keeping its proportions.
    m_image->setScaledContents(true);
    m_image->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_verticalLayout->addWidget(m_image);
    // Takes up the spare height, keeping the image at the top of the panel.
    m_verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_horizontalLayout2->addWidget(m_panel);

    m_verticalLayout2 = new QVBoxLayout;
    m_verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    m_aboutText = new QLabel(this);
    m_aboutText->setObjectName(QStringLiteral("aboutText"));
    m_aboutText->setTextFormat(Qt::RichText);
    // Lets the label open a clicked link in the system's browser itself instead of emitting
    // linkActivated.
    m_aboutText->setOpenExternalLinks(true);
    m_aboutText->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_aboutText->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_verticalLayout2->addWidget(m_aboutText);
    m_horizontalLayout = new QHBoxLayout;
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setStyleSheet(QStringLiteral("background-color: rgb(193, 193, 193);"));
    m_horizontalLayout->addWidget(m_closeButton);
    m_verticalLayout2->addLayout(m_horizontalLayout);
    m_horizontalLayout2->addLayout(m_verticalLayout2);

    retranslateUi();
}

void aboutDlg::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("aboutDlg", "About Vandrel"));
    m_closeButton->setText(QCoreApplication::translate("aboutDlg", "Close"));
    m_aboutText->setText(aboutText());
    // Resizes to fit the new texts but never below the minimum: a needed width of 460 gives 460,
    // while 350 still gives 400.
    adjustSize();
}

void aboutDlg::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. The base class still gets it
    // afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

QString aboutDlg::webAddress()
{
    return QSettings().value(QString::fromLatin1(KeyWebAddress), QString::fromLatin1(DefaultWebAddress)).toString();
}

QString aboutDlg::aboutText()
{
    // The name is escaped because the label parses this as rich text, where an ampersand or angle
    // bracket would be read as markup.
    return QStringLiteral("<br><br><div style=\"font-size:14px;\">") + QStringLiteral("<br>   ")
        + QCoreApplication::applicationName().toHtmlEscaped() + QStringLiteral("<br>   ")
        + QCoreApplication::translate("aboutDlg", "Version") + QLatin1Char(' ')
        + QString::fromLatin1(AppSettings::ProgramVersion) + QStringLiteral("<br>   Corvane")
        + QStringLiteral("<br>   ") + QCoreApplication::translate("aboutDlg", "Please visit")
        + QStringLiteral(" <a href='") + webAddress() + QStringLiteral("</a>") + QStringLiteral("</div>");
}
