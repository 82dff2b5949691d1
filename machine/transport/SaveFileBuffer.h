#pragma once

#include <QSaveFile>

#include <streambuf>

// Streams a download's blocks into a save file as they arrive, so the target
// is replaced only when the caller commits: an existing file survives a
// failed or skipped transfer.
class SaveFileBuffer : public std::streambuf
{
public:
    explicit SaveFileBuffer(QSaveFile& file) : m_file(file) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        return m_file.write(data, count) == count ? count : 0;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return m_file.write(&ch, 1) == 1 ? c : traits_type::eof();
    }

private:
    QSaveFile& m_file;
};
