// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/protocol.h"

#include <algorithm>

namespace
{
constexpr int BytesPerWord = 4;
constexpr int LengthWord = 1;
constexpr int FirstValueWord = 1;
constexpr int SecondValueWord = 2;
constexpr PickName MirrorSum = RedPickBase + GreenPickBase + PiecesPerSide - 1; // 280
constexpr uint8_t FirstPrintable = 32;
constexpr uint8_t LastPrintable = 126;
constexpr int InstanceWord = 13;
constexpr int VersionWord = 15;
constexpr int ColourWord = 16;
constexpr int CapabilityWord = 17;
// Words 15 to 17 have two meanings: version, colour and capabilities in a handshake, but sequence,
// checksum and heals in a move check. Only the type in word 0 tells them apart, so a message can
// carry one or the other, not both.
constexpr int SequenceWord = 15;
constexpr int ChecksumWord = 16;
constexpr int HealsWord = 17;
// A name text must end before the handshake's first word.
constexpr uint32_t MaxMarkedTextLength = BytesPerWord * (InstanceWord - SecondValueWord);

// The byte of a message that holds text character k.
int TextByteOffset(int k)
{
    // Character 0 lands at 8 + 0 + 3 = 11 and character 5 at 8 + 4 + 2 = 14. The last one kept,
    // 62, lands at 8 + 60 + 1 = 69, still inside the buffer.
    return TextOffset + BytesPerWord * (k / BytesPerWord) + (BytesPerWord - 1 - k % BytesPerWord);
}

bool IsRedName(PickName name)
{
    return name >= RedPickBase && name < RedPickBase + PiecesPerSide;
}

bool IsGreenName(PickName name)
{
    return name >= GreenPickBase && name < GreenPickBase + PiecesPerSide;
}
} // namespace

uint32_t ReadWord(const MessageBuffer& message, int index)
{
    // The index is not checked: it must be 0..17, and word 17 covers bytes 68..71. Each byte is
    // widened to unsigned before its shift, so a top byte of 128 or more cannot overflow a signed
    // int.
    const size_t at = static_cast<size_t>(index) * BytesPerWord;
    return (uint32_t{message[at]} << 24) | (uint32_t{message[at + 1]} << 16) |
           (uint32_t{message[at + 2]} << 8) | uint32_t{message[at + 3]};
}

void WriteWord(MessageBuffer& message, int index, uint32_t value)
{
    const size_t at = static_cast<size_t>(index) * BytesPerWord;
    message[at] = static_cast<uint8_t>(value >> 24);
    message[at + 1] = static_cast<uint8_t>(value >> 16);
    message[at + 2] = static_cast<uint8_t>(value >> 8);
    message[at + 3] = static_cast<uint8_t>(value);
}

MessageBuffer BuildPieceStepMessage(PickName piece, StepDir direction)
{
    // Zeroing the whole buffer keeps every unused word zero until a stamp is written over it.
    MessageBuffer message = {};
    WriteWord(message, 0, PieceStepMessage);
    WriteWord(message, FirstValueWord, static_cast<uint32_t>(piece));
    WriteWord(message, SecondValueWord, static_cast<uint32_t>(direction));
    return message;
}

MessageBuffer BuildUndoMessage()
{
    MessageBuffer message = {};
    WriteWord(message, 0, UndoMessage);
    return message;
}

MessageBuffer BuildTextMessage(MessageType type, const std::string& text)
{
    MessageBuffer message = {};
    const int length = std::min(static_cast<int>(text.size()), MaxTextLength);
    WriteWord(message, 0, type);
    WriteWord(message, LengthWord, static_cast<uint32_t>(length));
    for (int k = 0; k < length; ++k)
    {
        message[static_cast<size_t>(TextByteOffset(k))] = static_cast<uint8_t>(text[k]);
    }
    return message;
}

std::string ReadMessageText(const MessageBuffer& message)
{
    const uint32_t claimed = ReadWord(message, LengthWord);
    // The minimum is taken while the claim is still unsigned: 0xFFFFFFFF becomes 63, whereas
    // converting it to int first would give a negative length.
    const int length = static_cast<int>(std::min<uint32_t>(claimed, MaxTextLength));
    std::string text;
    text.reserve(static_cast<size_t>(length));
    for (int k = 0; k < length; ++k)
    {
        const uint8_t byte = message[static_cast<size_t>(TextByteOffset(k))];
        const bool printable = byte >= FirstPrintable && byte <= LastPrintable;
        // A bad byte is replaced rather than dropped, so the text keeps its length.
        text.push_back(printable ? static_cast<char>(byte) : SubstituteCharacter);
    }
    return text;
}

bool IsPieceName(PickName name)
{
    return IsRedName(name) || IsGreenName(name);
}

PickName MirroredPickName(int side, PickName received)
{
    // Side 0 turns 256 into 280 - 256 = 24 and 264 into 16; side 1 turns 18 into 262.
    const bool otherColour = side == 0 ? IsGreenName(received) : IsRedName(received);
    return otherColour ? MirrorSum - received : received;
}

void StampHandshake(MessageBuffer& message, const CHandshake& handshake)
{
    // Must follow BuildTextMessage, which starts from a fresh buffer. Word 13 begins at byte 52,
    // so these writes replace any text from character 44 on, while word 1 keeps the full length.
    WriteWord(message, InstanceWord, handshake.instance);
    WriteWord(message, SessionMarkerWord, SessionMarker);
    WriteWord(message, VersionWord, handshake.version);
    WriteWord(message, ColourWord, static_cast<uint32_t>(handshake.colour));
    WriteWord(message, CapabilityWord, handshake.capabilities);
}

CHandshake ReadHandshake(const MessageBuffer& message)
{
    CHandshake handshake;
    const uint32_t colour = ReadWord(message, ColourWord);
    // The limit is 4 * (13 - 2) = 44 characters, which end at byte 51, just before word 13. Colour
    // is compared unsigned, so a sent -1 arrives as 0xFFFFFFFF and is rejected too.
    if (ReadWord(message, SessionMarkerWord) != SessionMarker ||
        ReadWord(message, LengthWord) > MaxMarkedTextLength || colour > 1)
    {
        return handshake;
    }
    handshake.marked = true;
    handshake.instance = ReadWord(message, InstanceWord);
    handshake.version = ReadWord(message, VersionWord);
    handshake.colour = static_cast<int32_t>(colour);
    handshake.capabilities = ReadWord(message, CapabilityWord);
    return handshake;
}

bool KnownSessionVersion(uint32_t version)
{
    return version == SessionVersion;
}

void StampMoveCheck(MessageBuffer& message, uint32_t sequence, uint32_t checksum,
                    uint32_t heals)
{
    // Words 0 to 2 stay untouched, so the step or undo reads the same with or without the check.
    WriteWord(message, SessionMarkerWord, SessionMarker);
    WriteWord(message, SequenceWord, sequence);
    WriteWord(message, ChecksumWord, checksum);
    WriteWord(message, HealsWord, heals);
}

CMoveCheck ReadMoveCheck(const MessageBuffer& message)
{
    CMoveCheck check;
    if (ReadWord(message, SessionMarkerWord) != SessionMarker)
    {
        // Without the marker the other words are not read, and the count, checksum and heals stay
        // zero.
        return check;
    }
    check.marked = true;
    check.sequence = ReadWord(message, SequenceWord);
    check.checksum = ReadWord(message, ChecksumWord);
    check.heals = ReadWord(message, HealsWord);
    return check;
}

MessageBuffer BuildKeepAliveMessage()
{
    MessageBuffer message = {};
    WriteWord(message, 0, KeepAliveMessage);
    // ReadMoveCheck would report this message as marked with all values zero, so the type has to
    // be looked at first.
    WriteWord(message, SessionMarkerWord, SessionMarker);
    return message;
}
