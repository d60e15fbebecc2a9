// SPDX-License-Identifier: GPL-3.0-or-later
// Writes seed inputs for the fuzz targets into <dir>/tga, <dir>/bmp,
// <dir>/3ds and <dir>/message: small well-formed files of every kind the
// readers accept, and for each mode of the game a stream of sound messages
// (the other player's name, steps of real pieces, an undo, chat) in
// receives of a few sizes.
#include "support/asset_builder.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace
{
Bytes Gradient(size_t count)
{
    Bytes out(count);
    for (size_t i = 0; i < count; ++i)
    {
        out[i] = static_cast<uint8_t>(i / 5);
    }
    return out;
}

// One 72-byte message: 18 big-endian words, the text from offset 8 in
// groups of four characters reversed.
Bytes Message(uint32_t type, uint32_t first, uint32_t second, const std::string& text = {})
{
    Bytes out(72, 0);
    const auto word = [&](size_t index, uint32_t value)
    {
        for (size_t b = 0; b < 4; ++b)
        {
            out[4 * index + b] = static_cast<uint8_t>(value >> (24 - 8 * b));
        }
    };
    word(0, type);
    word(1, text.empty() ? first : static_cast<uint32_t>(text.size()));
    word(2, second);
    for (size_t k = 0; k < text.size() && k < 64; ++k)
    {
        out[8 + 4 * (k / 4) + (3 - k % 4)] = static_cast<uint8_t>(text[k]);
    }
    return out;
}

// The message target's input: the mode byte, then each receive as a
// control byte (its size less one) and its bytes.
Bytes MessageStream(uint8_t mode, const std::vector<Bytes>& messages, size_t receive)
{
    Bytes stream;
    for (const Bytes& m : messages)
    {
        stream.insert(stream.end(), m.begin(), m.end());
    }
    Bytes out = {mode};
    for (size_t at = 0; at < stream.size(); at += receive)
    {
        const size_t n = std::min(receive, stream.size() - at);
        out.push_back(static_cast<uint8_t>(n - 1));
        out.insert(out.end(), stream.begin() + static_cast<long>(at),
                   stream.begin() + static_cast<long>(at + n));
    }
    return out;
}

void WriteMessageSeeds(const std::filesystem::path& dir)
{
    constexpr uint32_t Step = 0x0FFF, Chat = 0x1000, Name = 0x10000, Undo = 0x11000;
    const std::vector<Bytes> play = {
        Message(Step, 16, 1),  Message(Step, 16, 1),         Message(Undo, 0, 0),
        Message(Step, 20, 1),  Message(Chat, 0, 0, "hello"), Message(Step, 260, 2),
        Message(Step, 999, 1),
    };
    std::vector<Bytes> menu = {Message(Name, 0, 0, "Bob")};
    menu.insert(menu.end(), play.begin(), play.end());
    // Modes 0 to 4 (menu, at one computer, won, network, fallen back); 8
    // added: red played by the other instance; 16: green moves first.
    for (const uint8_t mode : {0, 1, 2, 3, 4, 8 + 3, 16 + 3, 24 + 3})
    {
        for (const size_t receive : {72u, 31u, 128u})
        {
            const Bytes seed = MessageStream(mode, mode % 8 == 0 ? menu : play, receive);
            WriteFile((dir / ("m" + std::to_string(mode) + "_" + std::to_string(receive))).string(),
                      seed);
        }
    }
}

TdsMesh Quad()
{
    TdsMesh m;
    m.name = "quad";
    m.vertices = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    m.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    m.faces = {0, 1, 2, 0, 2, 3};
    m.smoothing = {1, 2};
    m.material = "wood";
    return m;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_corpus <dir>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const char* kind : {"tga", "bmp", "3ds", "message"})
    {
        std::filesystem::create_directories(root / kind);
    }
    const uint8_t types[] = {2, 3, 10, 11};
    for (const uint8_t type : types)
    {
        for (const uint8_t depth : {8, 16, 24, 32})
        {
            const Bytes file =
                BuildTGA(type, 9, 7, depth, Gradient(9 * 7 * (depth / 8)), type == 10 ? "id" : "");
            WriteFile(
                (root / "tga" / ("t" + std::to_string(type) + "_" + std::to_string(depth) + ".tga"))
                    .string(),
                file);
        }
    }
    for (const uint16_t bits : {24, 32})
    {
        for (const uint32_t info : {40u, 124u})
        {
            const Bytes file = BuildBMP(5, 3, bits, Gradient(5 * 3 * (bits / 8)), info);
            WriteFile(
                (root / "bmp" / ("b" + std::to_string(bits) + "_" + std::to_string(info) + ".bmp"))
                    .string(),
                file);
        }
    }
    const Bytes model = Build3DS({{"wood", {200, 150, 90}, "wood.tga", "wood_n.tga"}}, {Quad()});
    WriteFile((root / "3ds" / "quad.3ds").string(), model);
    TdsMesh cube = Quad();
    cube.smoothing.clear();
    cube.uvs.resize(4);
    WriteFile((root / "3ds" / "bare.3ds").string(), Build3DS({}, {cube, Quad()}));
    WriteMessageSeeds(root / "message");
    return 0;
}
