// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/protocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Copies the bytes out so that a mismatch is reported as two comparable vectors. The range from
// `from` to `from + count` must lie inside the message; nothing here checks it.
std::vector<uint8_t> Bytes(const MessageBuffer& message, int from, int count)
{
    return {message.begin() + from, message.begin() + from + count};
}

// The terminating zero is not copied, so the result has exactly the characters given, in the order
// they are expected on the wire.
std::vector<uint8_t> Text(const char* text)
{
    std::vector<uint8_t> bytes;
    for (const char* c = text; *c != '\0'; ++c)
    {
        bytes.push_back(static_cast<uint8_t>(*c));
    }
    return bytes;
}

// Scans to the end of the message, so a byte left set behind the payload fails the test too.
bool ZeroFrom(const MessageBuffer& message, int from)
{
    for (int i = from; i < MessageBytes; ++i)
    {
        if (message[static_cast<size_t>(i)] != 0)
        {
            return false;
        }
    }
    return true;
}
} // namespace

TEST(Protocol, NameMessageReversesEachGroupOfFourCharacters)
{
    const MessageBuffer message = BuildTextMessage(PlayerNameMessage, "Player2");
    // Two big-endian words: the message kind 0x00010000, then the text length 7.
    EXPECT_EQ(Bytes(message, 0, 8), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(Bytes(message, 8, 4), Text("yalP"));
    // The second group holds only "er2". Reversed, its unused fourth place comes first, at byte
    // 12, so the letters start at 13.
    EXPECT_EQ(Bytes(message, 13, 3), Text("2re"));
    EXPECT_EQ(ReadMessageText(message), "Player2");
}

TEST(Protocol, ChatMessageCarriesLengthAndText)
{
    const MessageBuffer message = BuildTextMessage(ChatTextMessage, "hello");
    EXPECT_EQ(Bytes(message, 0, 8), (std::vector<uint8_t>{0, 0, 0x10, 0, 0, 0, 0, 5}));
    EXPECT_EQ(Bytes(message, 8, 4), Text("lleh"));
    // The fifth character opens the second group, bytes 12 to 15, and reversal puts it in the last
    // of them.
    EXPECT_EQ(message[15], 'o');
    EXPECT_TRUE(ZeroFrom(message, 16));
    EXPECT_EQ(ReadMessageText(message), "hello");
}

TEST(Protocol, StepAndUndoMessagesAreBigEndianWords)
{
    // Green's Up arrow goes out as 1, in the mover's own view.
    const MessageBuffer step = BuildPieceStepMessage(GreenKeyName, NextRow);
    EXPECT_EQ(Bytes(step, 0, 12),
              (std::vector<uint8_t>{0, 0, 0x0F, 0xFF, 0, 0, 0x01, 0x04, 0, 0, 0, 1}));
    EXPECT_TRUE(ZeroFrom(step, 12));
    EXPECT_EQ(ReadWord(step, 1), 260u);

    const MessageBuffer undo = BuildUndoMessage();
    EXPECT_EQ(Bytes(undo, 0, 4), (std::vector<uint8_t>{0, 1, 0x10, 0}));
    EXPECT_TRUE(ZeroFrom(undo, 4));
}

TEST(Protocol, LongestTextFillsTheRoomAndLongerIsCut)
{
    const std::string longest(MaxTextLength, 'x');
    EXPECT_EQ(ReadMessageText(BuildTextMessage(ChatTextMessage, longest)), longest);
    const MessageBuffer cut = BuildTextMessage(ChatTextMessage, longest + "yz");
    // The length word must be cut together with the text, or it would count the dropped "yz".
    EXPECT_EQ(ReadWord(cut, 1), static_cast<uint32_t>(MaxTextLength));
    EXPECT_EQ(ReadMessageText(cut), longest);
}

TEST(Protocol, ReceivedTextDistrustsLengthAndBytes)
{
    struct Case
    {
        uint32_t claimedLength;
        size_t expectedLength;
    };
    const Case cases[] = {{0, 0}, {3, 3}, {63, 63}, {64, 63}, {1000, 63}, {0xFFFFFFFFu, 63}};
    MessageBuffer message = BuildTextMessage(ChatTextMessage, std::string(MaxTextLength, 'a'));
    for (const Case& c : cases)
    {
        // Only the length word changes between cases; the text stays full, so the size read back
        // depends on the claim alone. 0xFFFFFFFF would be -1 if taken as signed.
        WriteWord(message, 1, c.claimedLength);
        EXPECT_EQ(ReadMessageText(message).size(), c.expectedLength) << c.claimedLength;
    }

    // Control codes, DEL and bytes from 128 up are shown as the substitute.
    MessageBuffer odd = BuildTextMessage(ChatTextMessage, "ab\x1b"
                                                          "c\n\x7f\xe9~");
    // The literal above is split before "c" because a hex escape would take that letter as another
    // digit.
    EXPECT_EQ(ReadMessageText(odd), "ab?c???~");
}

TEST(Protocol, FirstStepNameMirrorsTheOtherColour)
{
    struct Case
    {
        int side;
        PickName received;
        PickName selected;
    };
    // Names of the other colour are mirrored so that each pair adds up to 280: 256 gives 24, 264
    // gives 16. Names already of the receiving side's colour, and values that name no piece, such
    // as 0 or the lowest int, come back unchanged.
    const Case cases[] = {
        {0, 256, 24},
        {0, 264, 16},
        {0, GreenKeyName, RedKeyName},
        {1, 16, 264},
        {1, RedKeyName, GreenKeyName},
        {0, 18, 18},
        {1, 258, 258},
        {0, 0, 0},
        {1, -2147483647 - 1, -2147483647 - 1},
        {0, 0x1FF, 0x1FF},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MirroredPickName(c.side, c.received), c.selected) << c.side << " " << c.received;
    }
}
