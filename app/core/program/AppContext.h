#pragma once

class IToolManager;
class IJobManager;

// Where every view and job finds the two managers. Owns nothing: the
// program's entry point builds the managers and outlives every user.
class AppContext
{
public:
    void setToolManager(IToolManager* manager) { m_toolManager = manager; }
    void setJobManager(IJobManager* manager) { m_jobManager = manager; }
    IToolManager* toolManager() const { return m_toolManager; }
    IJobManager* jobManager() const { return m_jobManager; }

private:
    IToolManager* m_toolManager = nullptr;
    IJobManager* m_jobManager = nullptr;
};

extern AppContext appContext;
