// SPDX-License-Identifier: GPL-3.0-or-later
// Framing of the 72-byte messages over a TCP byte stream. A receive may bring
// part of a message or the start of several; CMessageReader gathers exact
// messages and never hands out a fragment. Outgoing messages wait in
// CMessageQueue, first in first out, and a send that moved only part of a
// message leaves the rest at the head for the next try; nothing is replaced.
#pragma once

#include "net/protocol.h"

#include <cstddef>
#include <deque>

class CMessageReader
{
  public:
    // Where the next received bytes go and how many may come: never more
    // than what completes the message being gathered, so one receive never
    // reaches into the next message.
    uint8_t* Space() { return buffer.data() + filled; }
    int SpaceLeft() const { return MessageBytes - filled; }
    // Counts `bytes` (0..SpaceLeft()) written into Space().
    void Commit(int bytes);

    bool HasMessage() const { return filled == MessageBytes; }
    // The complete message; the reader starts gathering the next one.
    // Only valid while HasMessage().
    MessageBuffer Take();

    void Clear() { filled = 0; }
    int Filled() const { return filled; }

  private:
    MessageBuffer buffer = {};
    int filled = 0;
};

class CMessageQueue
{
  public:
    void Push(const MessageBuffer& message) { messages.push_back(message); }
    bool Empty() const { return messages.empty(); }
    size_t Count() const { return messages.size(); }

    // The unsent bytes of the message at the head. Only valid while !Empty().
    const uint8_t* Pending() const { return messages.front().data() + sentOfFront; }
    int PendingBytes() const { return MessageBytes - sentOfFront; }
    // Counts `bytes` (0..PendingBytes()) of the head as sent; a message sent
    // whole leaves the queue.
    void Sent(int bytes);

    void Clear();

  private:
    std::deque<MessageBuffer> messages;
    int sentOfFront = 0;
};
