// TEXT entities of the DXF reader: the entity's values into the glyph
// outline drawing of DxfText (or its smoothed variant, or the box the text
// covers), each contour a record on the entity's layer.

#include "import/dxf/DxfOcs.h"
#include "import/dxf/DxfReader.h"
#include "import/dxf/DxfText.h"
#include "import/dxf/DxfTextFont.h"
#include "import/dxf/DxfTextRoutines.h"

#include <dime/entities/Text.h>
#include <dime/util/Array.h>

#include <cmath>
#include <cstdint>

namespace {

// dime fills only the low 16 bits of the 72 and 73 groups and leaves stray
// bits above them; any value outside 0 to `highest` is no justification.
int definedJustification(int32 value, int highest)
{
    // Only the low half counts: 0x00010002 reads as 2, while 0xFFFF becomes -1 through the signed
    // cast and so falls back to 0.
    const int v = static_cast<std::int16_t>(static_cast<std::uint32_t>(value) & 0xffffu);
    return v >= 0 && v <= highest ? v : 0;
}

dxfwrap::TextEntity textEntityOf(const dimeText* entity)
{
    dxfwrap::TextEntity text;
    const char* string = entity->getTextString();
    // A std::string must not be built from a null pointer, so a missing string becomes an empty
    // one, which textOutlines answers with no contours.
    text.text = string ? string : "";
    dimeVec3f first, second;
    entity->getOrigin(first);
    text.firstAlignment = {first.x, first.y, first.z};
    // The second point is copied only when the entity has one; otherwise it stays zero and the
    // flag keeps textOutlines on the first.
    text.hasSecondAlignment = entity->getSecond(second);
    if (text.hasSecondAlignment)
        text.secondAlignment = {second.x, second.y, second.z};
    text.height = static_cast<float>(entity->getHeight());
    text.rotation = static_cast<float>(entity->getRotation());
    text.horizontalJustification = definedJustification(entity->getHJust(), 5);
    text.verticalJustification = definedJustification(entity->getVJust(), 3);
    const dimeVec3f& extrusion = entity->getExtrusionDir();
    // For the default extrusion the object axes equal the world axes, so the flag stays false and
    // the projection step of textOutlines is skipped.
    if (!dxfwrap::isDefaultExtrusion(extrusion)) {
        const dxfwrap::OcsBasis basis = dxfwrap::buildOcsBasis(extrusion);
        text.hasObjectAxes = true;
        text.xAxis = {basis.xAxis.x, basis.xAxis.y, basis.xAxis.z};
        text.yAxis = {basis.yAxis.x, basis.yAxis.y, basis.yAxis.z};
        text.zAxis = {basis.zAxis.x, basis.zAxis.y, basis.zAxis.z};
    }
    return text;
}

bool allFinite(const std::vector<std::vector<glm::vec2>>& contours)
{
    for (const auto& contour : contours)
        for (const glm::vec2& p : contour)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
    return true;
}

} // namespace

const std::string& dimeDXFReader::textFontFile()
{
    // The flag is kept apart from the name so that an empty result, meaning no usable font, is
    // remembered too and the search is not repeated for each text. A font setting changed after
    // this reader's first lookup has no effect on it.
    if (!textFontResolved) {
        textFont = dxfwrap::resolveTextFontFile();
        textFontResolved = true;
    }
    return textFont;
}

// The contours come by value, so they are scaled in place and then moved into the records. One bad
// point drops the whole text, not just its contour.
void dimeDXFReader::addTextContours(std::vector<std::vector<glm::vec2>> contours,
                                    const dimeText* entity, bool inBlock)
{
    // A non-finite anchor, angle or axis spoils every contour alike.
    if (!allFinite(contours))
        return;
    const char* layer = entity->getLayerName();
    // Drawn in the drawing's units, placed in millimetres as the rest.
    if (unitScale != 1.0)
        for (auto& contour : contours)
            for (glm::vec2& p : contour)
                p *= static_cast<float>(unitScale);
    for (auto& contour : contours)
        addGeometry(std::make_unique<dxfwrap::LineList>(std::move(contour), layer ? layer : ""),
                    inBlock);
}

void dimeDXFReader::processTextWithFreetype(const dimeText* entity, bool inBlock)
{
    addTextOutlines(entity, inBlock, dxfwrap::textOutlines);
}

void dimeDXFReader::processTextWithFreetypeO(const dimeText* entity, bool inBlock)
{
    addTextOutlines(entity, inBlock, dxfwrap::smoothedTextOutlines);
}

// Shared path of both outline variants, which differ only in the drawing function passed as
// `draw`. Empty text is turned away before the font lookup, so a drawing without visible text
// never triggers the search. Without a font the text adds no record.
void dimeDXFReader::addTextOutlines(const dimeText* entity, bool inBlock, TextDrawing draw)
{
    const char* string = entity->getTextString();
    if (!string || !*string)
        return;
    const std::string& font = textFontFile();
    if (font.empty())
        return;
    addTextContours(draw(textEntityOf(entity), font), entity, inBlock);
}

void dimeDXFReader::processText(dimeText* entity, bool inBlock)
{
    dimeArray<dimeVec3f> vertices;
    dimeArray<int> indices;
    dimeVec3f extrusion;
    dxfdouble thickness = 0.0;
    entity->extractGeometry(vertices, indices, extrusion, thickness);
    // No vertices means no box, and an empty contour never becomes a record.
    if (vertices.count() < 1)
        return;
    std::vector<glm::vec2> corners;
    corners.reserve(static_cast<std::size_t>(vertices.count()));
    for (int i = 0; i < vertices.count(); ++i)
        corners.emplace_back(static_cast<float>(vertices[i].x), static_cast<float>(vertices[i].y));
    dimeVec3f origin;
    entity->getOrigin(origin);
    // The corners are turned by the entity's rotation about its first point, even when a second
    // alignment point exists. The single contour then takes the same path as glyph outlines, so
    // the finite check, unit scale and layer apply alike. No font is needed here.
    std::vector<std::vector<glm::vec2>> box{
        dxfwrap::turnedAbout(std::move(corners), glm::vec2(float(origin.x), float(origin.y)),
                             static_cast<float>(entity->getRotation()))};
    addTextContours(std::move(box), entity, inBlock);
}
