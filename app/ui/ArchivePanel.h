#pragma once

#include "archive/Archive.h"

#include <QFutureWatcher>
#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The archive's runs, searched by serial number, well and read dates, one
// row each; a run opens on the plot, and Verify hashes every archived file
// again. The database is asked on another thread: a server far away must
// not freeze the window.
class ArchivePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ArchivePanel(QWidget* parent = nullptr);

    // Not valid: archiving is off, and the panel says so.
    void setLocation(const ArchiveLocation& location, const QString& error = QString());
    ArchiveFilter filter() const;
    // The runs in the table, in its order.
    QList<ArchiveRun> runs() const { return m_runs; }
    QString statusText() const;

public slots:
    void search();
    void verify();
    void openSelected();

signals:
    void openRequested(const QString& path);
    // The search or the verification has ended and its outcome is shown.
    void searched();
    void verified();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Listing
    {
        int request = 0;
        bool ok = false;
        QString error;
        QList<ArchiveRun> runs;
    };
    struct Verification
    {
        bool ok = false;
        QString error;
        int checked = 0;
        QList<Archive::Problem> problems;
    };

    void retranslateUi();
    // Searches m_location with the filter as they are now, as request m_request.
    void startSearch();
    void showListing();
    void showVerification();
    // text gives the status in the language of the moment.
    void showStatus(const std::function<QString()>& text, bool problem);
    void updateButtons();

    ArchiveLocation m_location;
    QList<ArchiveRun> m_runs;
    QLineEdit* m_serial = nullptr;
    QLineEdit* m_well = nullptr;
    QCheckBox* m_fromOn = nullptr;
    QDateEdit* m_from = nullptr;
    QCheckBox* m_toOn = nullptr;
    QDateEdit* m_to = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_verify = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_status = nullptr;
    std::function<QString()> m_statusText;
    QFutureWatcher<Listing> m_listing;
    // Each search asked for and each change of location counts one up: a
    // listing of an older number is of a filter or location no longer shown.
    int m_request = 0;
    // A search was asked for while another ran: it runs when that one ends.
    bool m_searchAgain = false;
    QFutureWatcher<Verification> m_verification;
};
