#pragma once
// Text helpers of the STL kit: printf formatting into a string (literal
// formats only, checked by the compiler) and the file name of a path,
// which both "/" and "\" separate.

#include <string>

namespace Global {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string getFileName(const std::string& path);
std::string getFileNameWithoutExtension(const std::string& path);

} // namespace Global
