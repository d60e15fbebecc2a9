// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/message_stream.h"

#include <algorithm>

// Advances the fill and send marks, clamping each count so that a negative one adds nothing and
// neither mark passes the end of a message.
void CMessageReader::Commit(int bytes)
{
    filled += std::clamp(bytes, 0, SpaceLeft());
}

MessageBuffer CMessageReader::Take()
{
    filled = 0;
    return buffer;
}

void CMessageQueue::Sent(int bytes)
{
    if (messages.empty())
    {
        return;
    }
    sentOfFront += std::clamp(bytes, 0, PendingBytes());
    if (sentOfFront == MessageBytes)
    {
        messages.pop_front();
        sentOfFront = 0;
    }
}

void CMessageQueue::Clear()
{
    messages.clear();
    sentOfFront = 0;
}
