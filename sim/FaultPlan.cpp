/*
 * Picks the fate of each request by its running number; silence comes before a lost reply, and
 * that before a wrong code.
 */
#include "sim/FaultPlan.h"

#include "sim/SimOptions.h"

FaultPlan::FaultPlan(const SimOptions& options)
    : m_options(options)
{
}

FaultPlan::Fate FaultPlan::next()
{
    ++m_requests;
    if (m_options.silentAfter >= 0 && m_requests > m_options.silentAfter)
        return Fate::Ignore;
    // With dropEvery 3 and wrongCodeEvery 2, request 6 loses its reply.
    if (m_options.dropEvery > 0 && m_requests % m_options.dropEvery == 0)
        return Fate::LoseReply;
    if (m_options.wrongCodeEvery > 0 && m_requests % m_options.wrongCodeEvery == 0)
        return Fate::AnswerWithWrongCode;
    return Fate::Answer;
}

bool FaultPlan::unplugDue() const
{
    return m_options.unplugAfter > 0 && m_requests >= m_options.unplugAfter;
}
