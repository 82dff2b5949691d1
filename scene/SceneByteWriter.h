#pragma once
// Appends the scene file's encodings to a byte buffer: little-endian int32
// and float32, flag bytes, length-prefixed strings and arrays.

#include "render/core/AttributeValues.h"
#include "render/core/IndexValues.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class SceneByteWriter
{
public:
    void writeInt(int32_t value) { writeWord(static_cast<uint32_t>(value)); }
    void writeFloat(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        writeWord(bits);
    }
    void writeByte(bool flag) { bytes.push_back(flag ? '\1' : '\0'); }
    void writeVec3(const glm::vec3& v)
    {
        writeFloat(v.x);
        writeFloat(v.y);
        writeFloat(v.z);
    }
    void writeString(const std::string& text)
    {
        writeInt(static_cast<int32_t>(text.size()));
        bytes.append(text);
    }
    // The byte count, then the elements (floats or int32s, little-endian).
    // A toolpath's preview holds millions of points: they go in as one
    // block where the machine's words are already little-endian.
    template <typename T> void writeArray(const std::vector<T>& items)
    {
        static_assert(sizeof(T) % 4 == 0, "elements are made of 32-bit words");
        static_assert(std::is_trivially_copyable<T>::value, "elements are plain words");
        const std::size_t size = items.size() * sizeof(T);
        writeInt(static_cast<int32_t>(size));
        const char* raw = reinterpret_cast<const char*>(items.data());
        if (kLittleEndian) {
            makeRoom(size);
            bytes.append(raw, size);
            return;
        }
        char* at = grow(size);
        for (std::size_t i = 0; i < size; i += 4) {
            uint32_t word = 0;
            std::memcpy(&word, raw + i, 4);
            storeWord(at + i, word);
        }
    }
    // As for the full array; one held compact is written out here, element by
    // element, and stays compact.
    template <typename T> void writeArray(const AttributeValues<T>& items)
    {
        if (!items.isRepeated()) {
            writeArray(items.elements());
            return;
        }
        static_assert(sizeof(T) % 4 == 0, "elements are made of 32-bit words");
        writeInt(static_cast<int32_t>(items.size() * sizeof(T)));
        uint32_t words[sizeof(T) / 4];
        std::memcpy(words, &items.repeatedValue(), sizeof(T));
        char* at = grow(items.size() * sizeof(T));
        for (std::size_t k = 0; k < items.size(); ++k)
            for (uint32_t word : words) {
                storeWord(at, word);
                at += 4;
            }
    }
    // As for the full array; a sequence held as its count is written out
    // here and stays compact.
    void writeArray(const IndexValues& items)
    {
        if (!items.isSequence()) {
            writeArray(items.elements());
            return;
        }
        writeInt(static_cast<int32_t>(items.size() * sizeof(uint32_t)));
        char* at = grow(items.size() * sizeof(uint32_t));
        for (std::size_t k = 0; k < items.size(); ++k, at += 4)
            storeWord(at, static_cast<uint32_t>(k));
    }
    void writeBytes(const unsigned char* data, std::size_t size)
    {
        writeInt(static_cast<int32_t>(size));
        bytes.append(reinterpret_cast<const char*>(data), size);
    }

    std::string bytes;

private:
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    static constexpr bool kLittleEndian = true;
#else
    static constexpr bool kLittleEndian = false;
#endif

    static void storeWord(char* at, uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8)
            *at++ = static_cast<char>((word >> shift) & 0xFFu);
    }
    void writeWord(uint32_t word)
    {
        char* at = grow(4);
        storeWord(at, word);
    }
    // Room for `size` more bytes: the buffer at least doubles when it
    // grows, so that it is not copied for each array past its reserve.
    void makeRoom(std::size_t size)
    {
        const std::size_t used = bytes.size();
        if (bytes.capacity() - used < size)
            bytes.reserve(std::max(used + size, 2 * bytes.capacity()));
    }
    // `size` more bytes at the end, to be filled in.
    char* grow(std::size_t size)
    {
        makeRoom(size);
        const std::size_t used = bytes.size();
        bytes.resize(used + size);
        return &bytes[used];
    }
};
