#pragma once
// The machine's replies are UTF-8 bytes in std::string; the file-system
// records hold QString.

#include <QString>

#include <string>

inline QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}
