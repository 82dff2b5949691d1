/*
 * Turns an SVG file into a group mesh of line segments in millimetres. The bytes are read under a
 * size limit, parsed into cubic paths in pixels, flattened to polylines, and converted with Y
 * pointing up. Meshes are built only after every path has been flattened and checked, so a bad
 * coordinate or too many points throws before any mesh exists. Progress is signalled after parsing
 * and again after flattening.
 */
#include "import/svg/SvgParser.h"

#include "geometry/FileHelper.h"
#include "import/svg/SvgDocument.h"
#include "import/svg/SvgFlatten.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "scene/AxisGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Sigs.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace {

// A drawing's pixel (and its user unit where no size says otherwise) is
// 1/72 inch, the point: drawings made for this program rely on that size.
// A page sized in mm, cm, in, pt or pc comes in at its stated size.
constexpr float kSvgDpi = 72.0f;

QByteArray readSvgBytes(const std::string& utf8)
{
    // The error code overload keeps a missing file from throwing filesystem_error, so the message
    // below is used instead.
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::filesystem::u8path(utf8), ec);
    if (ec)
        throw std::runtime_error("SVG file could not be opened: " + utf8);
    if (size > svg::kMaxSvgBytes)
        throw std::runtime_error("SVG file is too large");
    QFile file(QString::fromStdString(utf8));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("SVG file could not be opened: " + utf8);
    // Asks for one byte more than the limit, so a file that grew after the size check is still
    // caught.
    QByteArray bytes = file.read(static_cast<qint64>(svg::kMaxSvgBytes) + 1);
    if (static_cast<std::size_t>(bytes.size()) > svg::kMaxSvgBytes)
        throw std::runtime_error("SVG file is too large");
    return bytes;
}

} // namespace

// Returns null when nothing yields a segment; otherwise the caller receives a raw pointer released
// from its unique_ptr. Read and parse failures pass through as exceptions.
Mesh* SvgParser::load(const std::wstring& path)
{
    const std::string utf8 = Utility::wideToUtf8(path);
    // Cleared before parsing, so a load that throws does not keep the notes of the previous one.
    leftOut.clear();
    svg::Image image = svg::parseSvg(readSvgBytes(utf8), kSvgDpi);
    leftOut = std::move(image.leftOut);
    std::printf("size: %f x %f\n", double(image.width), double(image.height));
    Sigs::get()->sigLoadProgress(2);

    // Each shape's polylines in millimetres, Y up. What is drawn is
    // checked, not only what was written: no point of the mesh may be
    // past a float, whatever the numbers that made it.
    const double mmPerPx = 25.4 / double(kSvgDpi);
    // Flips Y about the page height: on a page 72 px high (25.4 mm), y = 0 lands at 25.4 and y =
    // 72 at 0.
    const double heightMm = double(image.height) * mmPerPx;
    auto mm = [&](const glm::vec2& p, const svg::Shape& shape) {
        const glm::vec3 q(float(double(p.x) * mmPerPx), float(heightMm - double(p.y) * mmPerPx),
                          0.0f);
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            throw std::runtime_error("SVG drawing cannot be imported: " + shape.element +
                                     " reaches past any finite coordinate once drawn");
        return q;
    };
    std::vector<std::vector<glm::vec3>> lists;
    std::size_t total = 0;
    for (const svg::Shape& shape : image.shapes)
        for (const svg::Path& path : shape.paths) {
            std::vector<glm::vec2> points;
            svg::drawPath(points, path.points.data(), static_cast<int>(path.points.size()),
                          path.closed, 0.01f);
            // The count runs over all shapes together, so many small paths meet the same limit as
            // one huge path.
            total += points.size();
            if (total > svg::kMaxSvgPoints)
                throw std::runtime_error("SVG drawing has too many points");
            std::vector<glm::vec3> list;
            list.reserve(points.size());
            for (const glm::vec2& p : points)
                list.push_back(mm(p, shape));
            if (!list.empty())
                lists.push_back(std::move(list));
        }
    Sigs::get()->sigLoadProgress(4);

    std::unique_ptr<Mesh> group;
    for (const auto& list : lists) {
        std::vector<glm::vec3> segments;
        // Each neighbouring pair is stored as two entries: 4 points give 3 segments and 6 entries.
        // The empty test keeps the unsigned size() - 1 from wrapping.
        segments.reserve(list.empty() ? 0 : 2 * (list.size() - 1));
        for (std::size_t i = 1; i < list.size(); ++i) {
            segments.push_back(list[i - 1]);
            segments.push_back(list[i]);
        }
        // A path of a single point has no segment and gets no child.
        if (segments.empty())
            continue;
        // The group is made at the first drawable list, which is what leaves the result null for
        // an empty drawing.
        if (!group) {
            group = std::make_unique<Mesh>("svg file", nullptr, MeshType::Model);
            group->kind = MeshType::ModelLayer;
            group->name = "svg file";
            group->childPick = true;
        }
        auto geometry = std::make_unique<AxisGeometry>(segments, glm::vec3(1.0f, 0.0f, 0.0f));
        auto material = std::make_unique<MeshInstanceLineMaterial>(glm::vec3(1.0f), std::string());
        auto child =
            std::make_unique<Mesh>(geometry.release(), material.release(), MeshType::Model);
        child->kind = MeshType::Vector2D;
        child->name = "SvgShape";
        group->add(child.release());
    }
    return group.release();
}
