#pragma once
// Reads the scene file's encodings from a byte buffer, checking every count
// against the bytes left before it is used. A read past the end, a negative
// count or a count that is no whole number of elements throws
// SceneFileError with an English sentence naming the offset.

#include <glm/vec3.hpp>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

class SceneFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SceneByteReader
{
public:
    SceneByteReader(const char* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return size_ - offset_; }
    bool atEnd() const { return offset_ == size_; }

    int32_t readInt() { return static_cast<int32_t>(readWord()); }
    float readFloat()
    {
        const uint32_t bits = readWord();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    bool readByte()
    {
        need(1, "a flag");
        return data_[offset_++] != 0;
    }
    glm::vec3 readVec3()
    {
        glm::vec3 v;
        v.x = readFloat();
        v.y = readFloat();
        v.z = readFloat();
        return v;
    }
    std::string readString()
    {
        const std::size_t size = readCount(1, "a text");
        std::string text(data_ + offset_, size);
        offset_ += size;
        return text;
    }
    template <typename T> std::vector<T> readArray(const char* what)
    {
        static_assert(sizeof(T) % 4 == 0, "elements are made of 32-bit words");
        const std::size_t count = readCount(sizeof(T), what);
        std::vector<T> items(count);
        char* raw = reinterpret_cast<char*>(items.data());
        for (std::size_t i = 0; i < count * sizeof(T) / 4; ++i) {
            const uint32_t word = readWord();
            std::memcpy(raw + 4 * i, &word, 4);
        }
        return items;
    }
    // A byte count followed by that many bytes.
    std::vector<unsigned char> readBytes(const char* what)
    {
        const std::size_t size = readCount(1, what);
        std::vector<unsigned char> bytes(data_ + offset_, data_ + offset_ + size);
        offset_ += size;
        return bytes;
    }
    // A number of following items, each at least `minItemBytes` long.
    std::size_t readItemCount(std::size_t minItemBytes, const char* what)
    {
        const std::size_t at = offset_;
        const int32_t count = readInt();
        if (count < 0 || static_cast<std::size_t>(count) > remaining() / minItemBytes)
            fail(at, std::string("invalid count of ") + what + " (" + std::to_string(count) + ")");
        return static_cast<std::size_t>(count);
    }

    [[noreturn]] static void fail(std::size_t at, const std::string& message)
    {
        throw SceneFileError("Scene file damaged at byte " + std::to_string(at) + ": " + message +
                             ".");
    }

private:
    void need(std::size_t bytes, const char* what) const
    {
        if (bytes > remaining())
            fail(offset_, std::string("the file ends inside ") + what);
    }
    uint32_t readWord()
    {
        need(4, "a number");
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= static_cast<uint32_t>(
                        static_cast<unsigned char>(data_[offset_ + static_cast<std::size_t>(i)]))
                    << (8 * i);
        offset_ += 4;
        return word;
    }
    // A byte count that must be whole elements and fit in what is left;
    // returns the element count.
    std::size_t readCount(std::size_t elementSize, const char* what)
    {
        const std::size_t at = offset_;
        const int32_t bytes = readInt();
        if (bytes < 0)
            fail(at, std::string("negative size of ") + what);
        if (static_cast<std::size_t>(bytes) % elementSize != 0)
            fail(at, std::string("size of ") + what + " is no whole number of elements");
        if (static_cast<std::size_t>(bytes) > remaining())
            fail(at, std::string("size of ") + what + " runs past the end of the file");
        return static_cast<std::size_t>(bytes) / elementSize;
    }

    const char* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};
