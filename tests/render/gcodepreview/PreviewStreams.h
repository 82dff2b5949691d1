#pragma once
// Input streams for the preview model's tests: one that fails its reads
// after a number of seeks, and one that calls back while it is read.

#include <functional>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace previewtest {

// Serves `text`; once `seeksBeforeFailure` seeks have been made, every read
// throws, which the stream turns into its bad flag. A callback, when set,
// runs at each refill.
class ScriptedBuffer : public std::streambuf
{
public:
    ScriptedBuffer(std::string text, int seeksBeforeFailure)
        : data(std::move(text)), failAfter(seeksBeforeFailure)
    {
        reset(0);
    }

    std::function<void()> onRead;

protected:
    int_type underflow() override
    {
        if (onRead)
            onRead();
        if (failAfter >= 0 && seeks >= failAfter)
            throw std::runtime_error("device gone");
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        return traits_type::eof();
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        off_type base = dir == std::ios_base::beg   ? 0
                        : dir == std::ios_base::cur ? gptr() - eback()
                                                    : static_cast<off_type>(data.size());
        return seekpos(base + off, std::ios_base::in);
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode) override
    {
        const off_type at = static_cast<off_type>(pos);
        if (at < 0 || at > static_cast<off_type>(data.size()))
            return pos_type(off_type(-1));
        ++seeks;
        reset(static_cast<std::size_t>(at));
        return pos;
    }

private:
    // The whole text is one buffer, handed out in one refill.
    void reset(std::size_t at)
    {
        char* begin = data.data();
        setg(begin, begin + at, begin + data.size());
        if (failAfter >= 0 && seeks >= failAfter)
            setg(begin, begin + at, begin + at);
    }

    std::string data;
    int failAfter;
    int seeks = 0;
};

} // namespace previewtest
