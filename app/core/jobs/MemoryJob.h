#pragma once

#include "jobs/IJobState.h"

// The read, dump and erase jobs: first make sure no gauge records (stopping
// those that do and asking again), then give every gauge one operation on
// its memory.
class MemoryJob : public IJobState
{
public:
    void start() override;
    void nextStep() override;

protected:
    explicit MemoryJob(JobReport::Job job);

    void prepareMemory(const QList<IDeviceId>& ids);

    // Whether the job can begin at all (the file jobs need a folder).
    virtual bool ready() const { return true; }
    // Why the job must not touch any gauge (a folder that cannot take the
    // files); empty when it may.
    virtual QString refusal() const { return QString(); }
    // Why folder cannot take a file of every gauge's whole memory.
    QString folderRefusal(const QString& folder) const;
    // The operation of the last step, and what a gauge's answer to it means.
    virtual void operate(IDevice* gauge) = 0;
    virtual void finalAnswer(IDeviceId id) = 0;
    // A gauge's time-out in the last step; by default it did not answer.
    virtual void finalSilence(IDeviceId id) { IJobState::onSilence(id); }
    // Hooks around the steps, for what one job adds (log lines, stop times).
    virtual void started() { }
    virtual void stopping() { }
    virtual void operating() { }

    void onAnswer(IDeviceId id) override;
    void onSilence(IDeviceId id) override;
    // A copy under way stops after the request on the wire; a status read
    // or a stop is waited for, and the job then ends.
    void cancelling() override;

private:
    void askStatus();

    int m_step = 0;
};
