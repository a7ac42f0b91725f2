#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Delivers the events this thread has waiting, and those they cause in
// turn, until a pass delivers none: a check that nothing more happens then
// sees everything that was going to, without any waiting on time.
class EventDrain : public QObject
{
public:
    // False when events still come after many passes: something keeps
    // posting itself, and "nothing more happens" cannot be told.
    static bool run()
    {
        EventDrain counter;
        QCoreApplication::instance()->installEventFilter(&counter);
        for (int pass = 0; pass < MaxPasses; ++pass) {
            const int before = counter.m_delivered;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (counter.m_delivered == before)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++m_delivered;
        return false;
    }

private:
    static constexpr int MaxPasses = 1000;
    int m_delivered = 0;
};
