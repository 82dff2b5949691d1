#pragma once
// Appends the scene file's encodings to a byte buffer: little-endian int32
// and float32, flag bytes, length-prefixed strings and arrays.

#include "render/core/AttributeValues.h"
#include "render/core/IndexValues.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <cstring>
#include <string>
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
    template <typename T> void writeArray(const std::vector<T>& items)
    {
        static_assert(sizeof(T) % 4 == 0, "elements are made of 32-bit words");
        writeInt(static_cast<int32_t>(items.size() * sizeof(T)));
        const std::size_t words = items.size() * sizeof(T) / 4;
        const char* raw = reinterpret_cast<const char*>(items.data());
        for (std::size_t i = 0; i < words; ++i) {
            uint32_t word = 0;
            std::memcpy(&word, raw + 4 * i, 4);
            writeWord(word);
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
        for (std::size_t k = 0; k < items.size(); ++k)
            for (uint32_t word : words)
                writeWord(word);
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
        for (std::size_t k = 0; k < items.size(); ++k)
            writeWord(static_cast<uint32_t>(k));
    }
    void writeBytes(const unsigned char* data, std::size_t size)
    {
        writeInt(static_cast<int32_t>(size));
        bytes.append(reinterpret_cast<const char*>(data), size);
    }

    std::string bytes;

private:
    void writeWord(uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((word >> shift) & 0xFFu));
    }
};
