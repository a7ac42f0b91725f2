#pragma once

class SimOptions;

// Decides, request by request, what the serial line does with it: counts
// complete requests from 1 and applies the line faults of the options.
class FaultPlan
{
public:
    enum class Fate {
        Answer,
        AnswerWithWrongCode, // carried out, reply under another code
        LoseReply,           // carried out, reply lost on the way
        Ignore,              // the gauge has gone silent
    };

    explicit FaultPlan(const SimOptions& options);

    Fate next();
    int requestCount() const { return m_requests; }
    // True once the request just counted is the one to unplug after.
    bool unplugDue() const;

private:
    const SimOptions& m_options;
    int m_requests = 0;
};
