#pragma once
// Which TrueType file DXF text is drawn with. A process-wide setting names
// the file; when that file does not exist, fontconfig's match for "Arial" is
// used instead, so text draws with a metric-compatible face on systems
// without the original file.

#include <string>

namespace dxfwrap {

// The setting's default.
inline constexpr const char* kDefaultTextFontFile = "C:/Windows/Fonts/arial.ttf";

// The font file setting; an empty path restores the default.
void setTextFontFile(const std::string& path);
std::string textFontFile();

// The file to open: the setting's when it exists, else fontconfig's match
// for "Arial"; empty when neither names a file.
std::string resolveTextFontFile();

} // namespace dxfwrap
