// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/message_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Feeds `bytes` into the reader in pieces of the given sizes, the way a
// stream hands them out, and collects every complete message.
std::vector<MessageBuffer> Feed(CMessageReader& reader, const std::vector<uint8_t>& bytes,
                                const std::vector<int>& pieces)
{
    std::vector<MessageBuffer> out;
    size_t at = 0;
    // The sizes in `pieces` must not add up to more than `bytes` holds, since the copy below has
    // no bounds check of its own.
    for (int piece : pieces)
    {
        while (piece > 0)
        {
            // A piece larger than the reader's space is taken in several rounds: with 72-byte
            // messages, a piece of 216 goes in as 72, 72 and 72.
            const int now = std::min(piece, reader.SpaceLeft());
            std::memcpy(reader.Space(), bytes.data() + at, static_cast<size_t>(now));
            reader.Commit(now);
            at += static_cast<size_t>(now);
            piece -= now;
            // A full message has to be taken before the next round. Otherwise SpaceLeft() stays 0,
            // `now` becomes 0 and the loop never ends.
            if (reader.HasMessage())
            {
                out.push_back(reader.Take());
            }
        }
    }
    return out;
}

std::vector<uint8_t> Concatenate(const std::vector<MessageBuffer>& messages)
{
    std::vector<uint8_t> bytes;
    for (const MessageBuffer& m : messages)
    {
        bytes.insert(bytes.end(), m.begin(), m.end());
    }
    return bytes;
}
} // namespace

TEST(MessageReader, GathersExactMessagesWhateverTheSplit)
{
    const std::vector<MessageBuffer> sent = {BuildPieceStepMessage(20, NextRow),
                                             BuildTextMessage(ChatTextMessage, "hi there"),
                                             BuildUndoMessage()};
    const std::vector<uint8_t> stream = Concatenate(sent);
    // Each split adds up to 216, three messages of 72 bytes. In the last one the piece of 2
    // straddles a boundary: one byte completes the first message, the other starts the second.
    const std::vector<std::vector<int>> splits = {
        {72, 72, 72}, {216}, {1, 71, 100, 44}, {10, 10, 10, 10, 10, 10, 10, 146}, {71, 2, 143}};
    for (const std::vector<int>& split : splits)
    {
        CMessageReader reader;
        EXPECT_EQ(Feed(reader, stream, split), sent) << split.size() << " pieces";
        // Nothing may be left over once the last message is taken.
        EXPECT_EQ(reader.Filled(), 0);
    }
}

TEST(MessageReader, NeverOffersMoreThanTheRestOfOneMessage)
{
    CMessageReader reader;
    EXPECT_EQ(reader.SpaceLeft(), MessageBytes);
    reader.Commit(50);
    EXPECT_FALSE(reader.HasMessage());
    EXPECT_EQ(reader.SpaceLeft(), 22);
    // Only 22 bytes are still free, so the count must stop at one full message instead of running
    // past it.
    reader.Commit(1000);
    EXPECT_TRUE(reader.HasMessage());
    EXPECT_EQ(reader.SpaceLeft(), 0);
    reader.Take();
    EXPECT_EQ(reader.SpaceLeft(), MessageBytes);
    reader.Commit(5);
    reader.Clear();
    EXPECT_EQ(reader.Filled(), 0);
}

TEST(MessageQueue, SendsInOrderAndKeepsTheRestOfAPartialSend)
{
    CMessageQueue queue;
    const MessageBuffer first = BuildPieceStepMessage(16, NextRow);
    const MessageBuffer second = BuildUndoMessage();
    queue.Push(first);
    queue.Push(second);

    std::vector<uint8_t> wire;
    // 30, 0 and 42 make up the first message, 72 the second; a send of 0 bytes must leave the
    // queue's position alone.
    for (int piece : {30, 0, 42, 72})
    {
        wire.insert(wire.end(), queue.Pending(), queue.Pending() + piece);
        queue.Sent(piece);
    }
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(wire, Concatenate({first, second}));

    // Clear() must also forget the 10 bytes already sent, or the next message would start partway
    // in with 62 bytes pending.
    queue.Push(first);
    queue.Sent(10);
    queue.Clear();
    queue.Push(second);
    EXPECT_EQ(queue.PendingBytes(), MessageBytes);
    EXPECT_EQ(queue.Pending()[2], 0x10);
}
