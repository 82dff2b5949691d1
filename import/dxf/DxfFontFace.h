#pragma once
// A FreeType library with one face opened on it, both released on every way
// out. Includes FreeType: for the text sources of the DXF reader only.

#include <ft2build.h>
#include FT_FREETYPE_H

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

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

} // namespace dxfwrap
