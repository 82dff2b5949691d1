#include "render/core/ImageFileDecode.h"

#include "render/core/ImageBounds.h"

#include <QImageReader>
#include <QSize>
#include <QString>

#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// stb keeps its flip switch for the whole process and offers no way to read
// it; its default is off, and every caller here sets it around its own call.
class FlipForOneDecode
{
public:
    FlipForOneDecode() { stbi_set_flip_vertically_on_load(1); }
    ~FlipForOneDecode() { stbi_set_flip_vertically_on_load(0); }
    FlipForOneDecode(const FlipForOneDecode&) = delete;
    FlipForOneDecode& operator=(const FlipForOneDecode&) = delete;
};

} // namespace

namespace ImageFileDecode {

Outcome decode(const std::string& path, Decoded& out, std::string* reason)
{
    out = Decoded();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return Outcome::Missing;
    // One open file for the size check and the decoding, so both see the
    // same bytes.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    int width = 0, height = 0, channels = 0;
    if (!file || !stbi_info_from_file(file.get(), &width, &height, &channels))
        return Outcome::Undecodable;
    // The header's size before any pixel: stb allocates for it up front.
    const QString refused = ImageBounds::refusal(width, height);
    if (!refused.isEmpty()) {
        if (reason)
            *reason = refused.toStdString();
        return Outcome::Refused;
    }
    // Grey pictures are widened, so every texture is RGB or RGBA.
    const int wanted = channels == 1 ? 3 : channels == 2 ? 4 : 0;
    unsigned char* decoded = nullptr;
    {
        const FlipForOneDecode flip;
        decoded = stbi_load_from_file(file.get(), &width, &height, &channels, wanted);
    }
    if (!decoded)
        return Outcome::Undecodable;
    if (wanted != 0)
        channels = wanted;
    if (channels != 3 && channels != 4) {
        stbi_image_free(decoded);
        return Outcome::Undecodable;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(channels);
    out.pixels.assign(decoded, decoded + bytes);
    stbi_image_free(decoded);
    out.width = width;
    out.height = height;
    out.channels = channels;
    return Outcome::Decoded;
}

Outcome probe(const std::string& path, int& width, int& height, std::string* reason)
{
    width = height = 0;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return Outcome::Missing;
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    int channels = 0;
    if (!file || !stbi_info_from_file(file.get(), &width, &height, &channels)) {
        width = height = 0;
        // The decoder also turns down headers whose pixels would pass a
        // gigabyte; their size still shows why, so it is read from the
        // header through Qt (which decodes nothing for it).
        const QSize declared = QImageReader(QString::fromStdString(path)).size();
        if (declared.isValid() &&
            !ImageBounds::refusal(declared.width(), declared.height()).isEmpty()) {
            width = declared.width();
            height = declared.height();
            if (reason)
                *reason = ImageBounds::refusal(width, height).toStdString();
            return Outcome::Refused;
        }
        return Outcome::Undecodable;
    }
    const QString refused = ImageBounds::refusal(width, height);
    if (!refused.isEmpty()) {
        if (reason)
            *reason = refused.toStdString();
        return Outcome::Refused;
    }
    return Outcome::Decoded;
}

bool anyTransparent(const unsigned char* rgba, std::size_t pixelCount)
{
    if (!rgba)
        return false;
    for (std::size_t i = 0; i < pixelCount; ++i)
        if (rgba[i * 4 + 3] != 255)
            return true;
    return false;
}

} // namespace ImageFileDecode
