/*
 * Picks the font file for text: the configured path if it is a regular file, else fontconfig's
 * match for Arial, else an empty string. The setting is shared by the whole process and read and
 * written under one mutex; the file checks and the fontconfig search run after the lock is
 * released.
 */
#include "import/dxf/DxfTextFont.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace dxfwrap {

namespace {

std::mutex& fontSettingMutex()
{
    static std::mutex m;
    return m;
}

// Hands out a reference to the shared string, so callers must hold fontSettingMutex while they use
// it.
std::string& fontSetting()
{
    static std::string path = kDefaultTextFontFile;
    return path;
}

bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    // With an error code, a path that cannot be examined yields false instead of an exception.
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path), ec);
}

std::string fontconfigMatch(const char* family)
{
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern)
        return file;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* name = nullptr;
    // The name points into `match`, so it is copied before that pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name)
        file = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

} // namespace

void setTextFontFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(fontSettingMutex());
    fontSetting() = path.empty() ? std::string(kDefaultTextFontFile) : path;
}

std::string textFontFile()
{
    std::lock_guard<std::mutex> lock(fontSettingMutex());
    return fontSetting();
}

std::string resolveTextFontFile()
{
    const std::string configured = textFontFile();
    if (isRegularFile(configured))
        return configured;
    // Fontconfig returns its closest font, which may be of another family, so only the file's
    // existence is checked.
    const std::string matched = fontconfigMatch("Arial");
    return isRegularFile(matched) ? matched : std::string();
}

} // namespace dxfwrap
