// SPDX-License-Identifier: GPL-3.0-or-later
// CByteReader: little-endian reads over a block of bytes with a sticky error
// flag. A read that the remaining bytes cannot satisfy reads nothing, yields
// zero and sets `failed`, which stays set; so a decoder can read a whole header
// and test the flag once. Nothing outside [data, data + size) is ever touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class CByteReader
{
  public:
    CByteReader(const uint8_t* bytes, size_t byteCount) : data(bytes), size(byteCount) {}

    size_t Position() const { return position; }
    size_t Size() const { return size; }
    size_t Remaining() const { return size - position; }
    bool Failed() const { return failed; }
    bool AtEnd() const { return position >= size; }
    // The bytes at the read position; at least Remaining() of them are valid.
    const uint8_t* Here() const { return data + position; }

    // Fails when fewer than `count` bytes remain; otherwise true.
    bool Has(size_t count)
    {
        if (failed || count > Remaining())
        {
            failed = true;
            return false;
        }
        return true;
    }

    uint8_t U8()
    {
        if (!Has(1))
        {
            return 0;
        }
        return data[position++];
    }

    uint16_t U16()
    {
        if (!Has(2))
        {
            return 0;
        }
        const uint16_t value = static_cast<uint16_t>(data[position] | (data[position + 1] << 8));
        position += 2;
        return value;
    }

    uint32_t U32()
    {
        if (!Has(4))
        {
            return 0;
        }
        const uint32_t value = static_cast<uint32_t>(data[position]) |
                               (static_cast<uint32_t>(data[position + 1]) << 8) |
                               (static_cast<uint32_t>(data[position + 2]) << 16) |
                               (static_cast<uint32_t>(data[position + 3]) << 24);
        position += 4;
        return value;
    }

    // Copies `count` bytes out; on failure copies nothing.
    bool Bytes(void* out, size_t count)
    {
        if (!Has(count))
        {
            return false;
        }
        if (count > 0)
        {
            std::memcpy(out, data + position, count);
        }
        position += count;
        return true;
    }

    bool Skip(size_t count)
    {
        if (!Has(count))
        {
            return false;
        }
        position += count;
        return true;
    }

    // Moves to an absolute offset, which may be the end but not past it.
    bool Seek(size_t offset)
    {
        if (failed || offset > size)
        {
            failed = true;
            return false;
        }
        position = offset;
        return true;
    }

    void Fail() { failed = true; }

  private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    bool failed = false;
};
