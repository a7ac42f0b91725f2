#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The about box: the program's image, name, version and the maker's web
// address, which is a setting so that it can change without a new build.
class aboutDlg : public QWidget
{
    Q_OBJECT
public:
    explicit aboutDlg(QWidget* parent = nullptr);

    // Settings key of the web address, held as "address'>label".
    static constexpr const char* KeyWebAddress = "about/web";
    static QString webAddress();
    // The rich text of the box, in the current language.
    static QString aboutText();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();

    QHBoxLayout* m_horizontalLayout2 = nullptr;
    QWidget* m_panel = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    QLabel* m_image = nullptr;
    QVBoxLayout* m_verticalLayout2 = nullptr;
    QLabel* m_aboutText = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QPushButton* m_closeButton = nullptr;
};
