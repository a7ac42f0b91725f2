#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

// The gauge's end of a pseudo-terminal in raw mode. The program opens the
// other end as its serial port. While the program has the port closed the
// line is dead, as a USB adapter's would be: what the gauge sends then and
// what the program has not read by then is thrown away.
class PseudoTerminal : public QObject
{
    Q_OBJECT

public:
    explicit PseudoTerminal(QObject* parent = nullptr);
    ~PseudoTerminal() override;

    bool open(QString* error);
    void close();
    QString devicePath() const { return m_devicePath; }

    void write(const QByteArray& bytes);
    // Bytes sent that the program has not read yet; 0 while it has the port closed.
    int unreadByProgram() const;

signals:
    void received(const QByteArray& bytes);
    void portClosed();
    void portOpened();
    void failed(const QString& reason);

private:
    void readAvailable();
    void writePending();
    void watchForReopen();
    void checkReopened();
    void discardUnread();

    int m_master = -1;
    QString m_devicePath;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_outgoing;
    bool m_programAttached = false;
    QTimer m_reopenPoll;
};
