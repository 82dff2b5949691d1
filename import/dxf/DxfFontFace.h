#pragma once
// A FreeType library with one face opened on it, both released on every way
// out. Includes FreeType: for the text sources of the DXF reader only.

#include <ft2build.h>
#include FT_FREETYPE_H

#include "import/dxf/DxfText.h"

#include <cmath>
#include <string>

namespace dxfwrap {

class FontFace
{
public:
    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    // False when FreeType cannot start or cannot open the file's first face.
    bool open(const std::string& file)
    {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return false;
        }
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            face = nullptr;
            return false;
        }
        return true;
    }

    // Opens the file with its size set for a text of `height` at 96 dpi (26.6
    // points); false for a height out of (0, kMaxTextHeight] or what open
    // refuses.
    bool openAtTextHeight(const std::string& file, float height)
    {
        if (!std::isfinite(height) || !(height > 0.0f) || height > kMaxTextHeight || !open(file))
            return false;
        const auto size = static_cast<FT_F26Dot6>(64.0f * height);
        return FT_Set_Char_Size(face, 0, size, kTextDpi, kTextDpi) == 0;
    }

    static constexpr FT_UInt kTextDpi = 96;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

} // namespace dxfwrap
