#include "import/svg/SvgDocument.h"

#include "geometry/MathConstants.h"
#include "import/svg/SvgNumbers.h"
#include "import/svg/SvgPathData.h"
#include "import/svg/SvgTransform.h"

#include "import/svg/SvgTree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

namespace svg {

namespace {

// What an element passes on to its children.
struct Inherited
{
    Affine transform;
    float fontSize = 16.0f;
    bool visible = true; // visibility is inherited, and a child may turn it back on
    // marker-start, -mid and -end in force (they are inherited too)
    bool markers[3] = {false, false, false};
};

enum class Align { Min, Mid, Max };

// The document-wide values the shapes and the final mapping need.
struct Viewport
{
    float dpi = 72.0f;
    float width = 0.0f, height = 0.0f; // of the root element, 0 when not given
    float viewMinX = 0.0f, viewMinY = 0.0f, viewWidth = 0.0f, viewHeight = 0.0f;
    Align alignX = Align::Mid, alignY = Align::Mid;
    enum { Meet, Slice, None } fit = Meet;
    float percentWidth() const { return viewWidth > 0.0f ? viewWidth : width; }
    float percentHeight() const { return viewHeight > 0.0f ? viewHeight : height; }
};

std::string attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString().toStdString();
}

// A length with its unit in pixels; `percentOf` is the length 100% means.
float length(const std::string& text, const Viewport& view, float fontSize, float percentOf,
             float fallback = 0.0f)
{
    std::size_t pos = 0;
    float value = 0.0f;
    if (!readNumber(text, pos, value))
        return fallback;
    std::string unit = text.substr(pos);
    unit.erase(std::remove_if(unit.begin(), unit.end(),
                              [](char c) { return c == ' ' || c == '\t' || c == '\n'; }),
               unit.end());
    if (unit.empty() || unit == "px")
        return value;
    if (unit == "pt")
        return value / 72.0f * view.dpi;
    if (unit == "pc")
        return value / 6.0f * view.dpi;
    if (unit == "mm")
        return value / 25.4f * view.dpi;
    if (unit == "cm")
        return value / 2.54f * view.dpi;
    if (unit == "in")
        return value * view.dpi;
    if (unit == "em")
        return value * fontSize;
    if (unit == "ex")
        return value * fontSize * 0.52f;
    if (unit == "%")
        return value / 100.0f * percentOf;
    throw std::runtime_error("SVG length \"" + text + "\" has a unit that cannot be measured");
}

// "name: value; ..." pairs of a style attribute, for the two that shape
// geometry.
void readStyle(const std::string& style, std::string& transform, std::string& fontSize)
{
    std::size_t pos = 0;
    while (pos < style.size()) {
        const std::size_t end = std::min(style.find(';', pos), style.size());
        const std::string item = style.substr(pos, end - pos);
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos) {
            auto trim = [](std::string s) {
                const auto b = s.find_first_not_of(" \t\r\n");
                const auto e = s.find_last_not_of(" \t\r\n");
                return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
            };
            const std::string name = trim(item.substr(0, colon));
            if (name == "transform")
                transform = trim(item.substr(colon + 1));
            else if (name == "font-size")
                fontSize = trim(item.substr(colon + 1));
        }
        pos = end + 1;
    }
}

// A presentation property as it applies: the style attribute's value
// before the attribute of the same name, trimmed and in lower case; "" when
// neither gives one.
std::string property(const QXmlStreamAttributes& attributes, const char* name)
{
    auto trim = [](std::string s) {
        const auto b = s.find_first_not_of(" \t\r\n");
        const auto e = s.find_last_not_of(" \t\r\n");
        s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    std::string value;
    const std::string style = attribute(attributes, "style");
    std::size_t pos = 0;
    while (pos < style.size()) {
        const std::size_t end = std::min(style.find(';', pos), style.size());
        const std::string item = style.substr(pos, end - pos);
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos && trim(item.substr(0, colon)) == name)
            value = trim(item.substr(colon + 1)); // the last declaration wins
        pos = end + 1;
    }
    if (!value.empty())
        return value;
    return trim(attribute(attributes, name));
}

Inherited inheritedFor(const QXmlStreamAttributes& attributes, const Inherited& parent,
                       const Viewport& view)
{
    Inherited own = parent;
    const std::string visibility = property(attributes, "visibility");
    if (visibility == "hidden" || visibility == "collapse")
        own.visible = false;
    else if (visibility == "visible")
        own.visible = true;
    // The shorthand sets all three; a longhand after it in the style
    // overrides its own.
    if (const std::string all = property(attributes, "marker"); !all.empty())
        std::fill(std::begin(own.markers), std::end(own.markers), all != "none");
    const char* const kinds[] = {"marker-start", "marker-mid", "marker-end"};
    for (int k = 0; k < 3; ++k) {
        const std::string value = property(attributes, kinds[k]);
        if (!value.empty())
            own.markers[k] = value != "none";
    }
    std::string transform = attribute(attributes, "transform");
    std::string fontSize = attribute(attributes, "font-size");
    readStyle(attribute(attributes, "style"), transform, fontSize);
    if (!fontSize.empty())
        own.fontSize = length(fontSize, view, parent.fontSize, parent.fontSize, parent.fontSize);
    if (!transform.empty())
        own.transform = compose(parent.transform, parseTransform(transform));
    return own;
}

// Ellipses and rounded corners are drawn as arcs, so that they are split
// into cubics as finely as any arc of a path.
void drawEllipse(PathBuilder& b, float cx, float cy, float rx, float ry)
{
    b.moveTo(double(cx) + rx, cy);
    b.arcAround(cx, cy, rx, ry, 0.0, 0.0, 2.0 * Math::kPi, double(cx) + rx, cy);
    b.commit(true);
}

void drawRect(PathBuilder& b, float x, float y, float w, float h, float rx, float ry)
{
    if (rx < 0.0f && ry > 0.0f)
        rx = ry;
    if (ry < 0.0f && rx > 0.0f)
        ry = rx;
    rx = std::clamp(rx, 0.0f, w / 2.0f);
    ry = std::clamp(ry, 0.0f, h / 2.0f);
    if (rx < 1e-5f || ry < 1e-4f) {
        b.moveTo(x, y);
        b.lineTo(x + w, y);
        b.lineTo(x + w, y + h);
        b.lineTo(x, y + h);
    } else {
        // Each corner a quarter turn about its own centre.
        const double l = x, t = y, r = double(x) + w, btm = double(y) + h;
        auto corner = [&](double cx, double cy, double start, double ex, double ey) {
            b.arcAround(cx, cy, rx, ry, 0.0, start, Math::kPi / 2.0, ex, ey);
        };
        b.moveTo(l + rx, t);
        b.lineTo(r - rx, t);
        corner(r - rx, t + ry, -Math::kPi / 2.0, r, t + ry);
        b.lineTo(r, btm - ry);
        corner(r - rx, btm - ry, 0.0, r - rx, btm);
        b.lineTo(l + rx, btm);
        corner(l + rx, btm - ry, Math::kPi / 2.0, l, btm - ry);
        b.lineTo(l, t + ry);
        corner(l + rx, t + ry, Math::kPi, l + rx, t);
    }
    b.commit(true);
}

void drawPoints(PathBuilder& b, const std::string& text, bool closed)
{
    std::size_t pos = 0;
    float x = 0.0f, y = 0.0f;
    bool first = true;
    while (readNumber(text, pos, x)) {
        if (!readNumber(text, pos, y))
            throw std::runtime_error("SVG point list cannot be read: an odd number of "
                                     "coordinates or a malformed number at character " +
                                     std::to_string(pos + 1));
        if (first)
            b.moveTo(x, y);
        else
            b.lineTo(x, y);
        first = false;
    }
    skipSeparators(text, pos);
    if (pos < text.size())
        throw std::runtime_error("SVG point list cannot be read: a malformed number at "
                                 "character " +
                                 std::to_string(pos + 1));
    b.commit(closed);
}

// The shape of a drawing element, or false when the element draws nothing.
bool drawShape(const QStringRef& name, const QXmlStreamAttributes& a, const Inherited& state,
               const Viewport& view, std::size_t& pointsUsed, Shape& shape)
{
    PathBuilder b(state.transform, pointsUsed);
    const float w = view.percentWidth(), h = view.percentHeight();
    const float diagonal = std::sqrt(w * w + h * h) / std::sqrt(2.0f);
    auto len = [&](const char* attr, float percentOf, float fallback = 0.0f) {
        return length(attribute(a, attr), view, state.fontSize, percentOf, fallback);
    };
    if (name == QLatin1String("path")) {
        drawPathData(attribute(a, "d"), b);
    } else if (name == QLatin1String("rect")) {
        const float rw = len("width", w), rh = len("height", h);
        if (rw > 0.0f && rh > 0.0f)
            drawRect(b, len("x", w), len("y", h), rw, rh, len("rx", w, -1.0f), len("ry", h, -1.0f));
    } else if (name == QLatin1String("circle")) {
        const float r = len("r", diagonal);
        if (r > 0.0f)
            drawEllipse(b, len("cx", w), len("cy", h), r, r);
    } else if (name == QLatin1String("ellipse")) {
        const float rx = len("rx", w), ry = len("ry", h);
        if (rx > 0.0f && ry > 0.0f)
            drawEllipse(b, len("cx", w), len("cy", h), rx, ry);
    } else if (name == QLatin1String("line")) {
        b.moveTo(len("x1", w), len("y1", h));
        b.lineTo(len("x2", w), len("y2", h));
        b.commit(false);
    } else if (name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
        drawPoints(b, attribute(a, "points"), name == QLatin1String("polygon"));
    } else {
        return false;
    }
    shape = b.takeShape();
    return true;
}

void readAspect(const std::string& aspect, Viewport& view);

void readRoot(const QXmlStreamAttributes& a, Viewport& view)
{
    view.width = length(attribute(a, "width"), view, 16.0f, 0.0f);
    view.height = length(attribute(a, "height"), view, 16.0f, 0.0f);
    const std::string box = attribute(a, "viewBox");
    std::size_t pos = 0;
    float v[4];
    if (readNumber(box, pos, v[0]) && readNumber(box, pos, v[1]) && readNumber(box, pos, v[2]) &&
        readNumber(box, pos, v[3])) {
        view.viewMinX = v[0];
        view.viewMinY = v[1];
        view.viewWidth = v[2];
        view.viewHeight = v[3];
    }
    readAspect(attribute(a, "preserveAspectRatio"), view);
}

void readAspect(const std::string& aspect, Viewport& view)
{
    if (aspect.find("none") != std::string::npos) {
        view.fit = Viewport::None;
        return;
    }
    if (aspect.find("slice") != std::string::npos)
        view.fit = Viewport::Slice;
    auto align = [&](const char* min, const char* max) {
        if (aspect.find(min) != std::string::npos)
            return Align::Min;
        if (aspect.find(max) != std::string::npos)
            return Align::Max;
        return Align::Mid;
    };
    view.alignX = align("xMin", "xMax");
    view.alignY = align("YMin", "YMax");
}

// Extremes of one coordinate of a cubic, by the roots of its derivative.
void cubicExtent(float p0, float p1, float p2, float p3, float& lo, float& hi)
{
    lo = std::min({lo, p0, p3});
    hi = std::max({hi, p0, p3});
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    double roots[2];
    int n = 0;
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            roots[n++] = -c / b;
    } else {
        const double disc = b * b - 4.0 * a * c;
        if (disc >= 0.0) {
            roots[n++] = (-b + std::sqrt(disc)) / (2.0 * a);
            roots[n++] = (-b - std::sqrt(disc)) / (2.0 * a);
        }
    }
    for (int k = 0; k < n; ++k) {
        const double t = roots[k];
        if (t > 0.0 && t < 1.0) {
            const double u = 1.0 - t;
            const float v = static_cast<float>(u * u * u * p0 + 3.0 * u * u * t * p1 +
                                               3.0 * u * t * t * p2 + t * t * t * p3);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
}

bool drawingBounds(const Image& image, float bounds[4])
{
    bounds[0] = bounds[1] = std::numeric_limits<float>::max();
    bounds[2] = bounds[3] = std::numeric_limits<float>::lowest();
    bool any = false;
    for (const Shape& shape : image.shapes)
        for (const Path& path : shape.paths)
            for (std::size_t i = 0; i + 3 < path.points.size(); i += 3) {
                const glm::vec2* p = &path.points[i];
                cubicExtent(p[0].x, p[1].x, p[2].x, p[3].x, bounds[0], bounds[2]);
                cubicExtent(p[0].y, p[1].y, p[2].y, p[3].y, bounds[1], bounds[3]);
                any = true;
            }
    return any;
}

float alignOffset(float content, float container, Align align)
{
    switch (align) {
    case Align::Min:
        return 0.0f;
    case Align::Max:
        return container - content;
    default:
        return (container - content) * 0.5f;
    }
}

// Maps the viewBox onto the document's size; a size not given is the
// viewBox's, a viewBox not given is the size's or the drawing's bounds.
void fitToViewport(Image& image, Viewport view)
{
    float bounds[4] = {0, 0, 0, 0};
    const bool haveBounds = drawingBounds(image, bounds);
    if (view.viewWidth == 0.0f) {
        if (view.width > 0.0f) {
            view.viewWidth = view.width;
        } else if (haveBounds) {
            view.viewMinX = bounds[0];
            view.viewWidth = bounds[2] - bounds[0];
        }
    }
    if (view.viewHeight == 0.0f) {
        if (view.height > 0.0f) {
            view.viewHeight = view.height;
        } else if (haveBounds) {
            view.viewMinY = bounds[1];
            view.viewHeight = bounds[3] - bounds[1];
        }
    }
    image.width = view.width > 0.0f ? view.width : view.viewWidth;
    image.height = view.height > 0.0f ? view.height : view.viewHeight;

    float tx = -view.viewMinX, ty = -view.viewMinY;
    float sx = view.viewWidth > 0.0f ? image.width / view.viewWidth : 0.0f;
    float sy = view.viewHeight > 0.0f ? image.height / view.viewHeight : 0.0f;
    if (view.fit != Viewport::None) {
        sx = sy = view.fit == Viewport::Meet ? std::min(sx, sy) : std::max(sx, sy);
        if (sx > 0.0f) {
            tx += alignOffset(view.viewWidth * sx, image.width, view.alignX) / sx;
            ty += alignOffset(view.viewHeight * sy, image.height, view.alignY) / sy;
        }
    }
    for (Shape& shape : image.shapes)
        for (Path& path : shape.paths)
            for (glm::vec2& p : path.points) {
                p.x = (p.x + tx) * sx;
                p.y = (p.y + ty) * sy;
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    throw std::runtime_error(
                        "SVG file holds a number out of range: " + shape.element +
                        " reaches past any finite coordinate on the page");
            }
}

// Elements whose content is never drawn where it stands: definitions and
// templates are drawn only through a use element, the others are paint
// servers, clips and descriptions rather than geometry.
bool holdsNoDrawing(const QString& name)
{
    static const char* const kinds[] = {"defs",   "symbol",   "clipPath",       "mask",
                                        "marker", "pattern",  "linearGradient", "radialGradient",
                                        "filter", "metadata", "title",          "desc",
                                        "style",  "script",   "foreignObject"};
    for (const char* kind : kinds)
        if (name == QLatin1String(kind))
            return true;
    return false;
}

// The elements that draw an outline of their own.
bool drawsItself(const QString& name)
{
    static const char* const kinds[] = {"path", "rect",     "circle",  "ellipse",
                                        "line", "polyline", "polygon", "use"};
    for (const char* kind : kinds)
        if (name == QLatin1String(kind))
            return true;
    return false;
}

// Lettering may stand in the text element or in its tspan and textPath
// children.
bool holdsText(const Element& element)
{
    if (element.hasText)
        return true;
    for (const auto& child : element.children)
        if (holdsText(*child))
            return true;
    return false;
}

// Walks the element tree, drawing shapes and following use elements.
class Drawer
{
public:
    Drawer(const Tree& tree, const Viewport& view, Image& image)
        : tree_(tree), view_(view), image_(image)
    {
    }

    void draw(const Element& element, const Inherited& parent)
    {
        if (++visited_ > kMaxSvgPoints)
            throw std::runtime_error("SVG drawing has too many elements to draw");
        const QString& name = element.name;
        noteLeftOut(element);
        if (holdsNoDrawing(name))
            return;
        // Not rendered, nor anything inside it.
        if (property(element.attributes, "display") == "none") {
            noteHidden(element);
            return;
        }
        Inherited own;
        try {
            own = inheritedFor(element.attributes, parent, view_);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string(e.what()) + " (" + describe(element) + ")");
        }
        if (name == QLatin1String("use")) {
            drawUse(element, own);
            return;
        }
        if (name == QLatin1String("switch")) {
            drawSwitch(element, own);
            return;
        }
        // A hidden element draws nothing, lettering and pictures included;
        // a hidden group may hold a child made visible again. A nested
        // viewport is refused all the same: what it holds would be placed
        // by rules not applied here.
        if (!own.visible && name != QLatin1String("svg")) {
            if (drawsItself(name))
                noteHidden(element);
            for (const auto& child : element.children)
                draw(*child, own);
            return;
        }
        refuseWhatCannotBeDrawn(element);
        // A picture has no outline to cut, but the outlines beside it are
        // the drawing the user wants: they come in, and the user is told
        // what stayed behind.
        if (name == QLatin1String("image")) {
            note("image", "the SVG drawing's picture was left out (first at " + describe(element) +
                              "): a picture has no outline to cut, so only the drawing's "
                              "outlines came in; import the picture itself as an image to "
                              "engrave it");
            return;
        }
        noteMarkers(element, own);
        Shape shape;
        try {
            if (drawShape(QStringRef(&name), element.attributes, own, view_, pointsUsed_, shape) &&
                !shape.paths.empty()) {
                shape.element = describe(element);
                image_.shapes.push_back(std::move(shape));
            }
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string(e.what()) + " (" + describe(element) + ")");
        }
        for (const auto& child : element.children)
            draw(*child, own);
    }

    // A style sheet may stand anywhere, inside defs too.
    void noteStyleSheets(const Element& element)
    {
        if (element.name == QLatin1String("style") && element.hasText)
            note("style", "the SVG drawing's CSS style sheet was not applied (" +
                              describe(element) +
                              "): its shapes came in as their own attributes give them");
        for (const auto& child : element.children)
            noteStyleSheets(*child);
    }

private:
    // Each kind is told once, with the first element it was met at.
    void note(const char* kind, const std::string& sentence)
    {
        if (std::find(noted_.begin(), noted_.end(), kind) != noted_.end())
            return;
        noted_.push_back(kind);
        image_.leftOut.push_back(sentence);
    }

    // Clipping, masking and style sheets are not applied here: a clipped
    // shape comes in whole, and a sheet's rules (a transform, a hidden
    // class) do not reach the shapes. The drawing is loaded, and the user
    // is told what it came in without.
    void noteLeftOut(const Element& element)
    {
        const std::string style = attribute(element.attributes, "style");
        for (const char* property : {"clip-path", "mask"}) {
            if (element.attributes.hasAttribute(QLatin1String(property)) ||
                style.find(property) != std::string::npos)
                note(property, std::string("the SVG drawing's ") +
                                   (property[0] == 'c' ? "clip paths were" : "masks were") +
                                   " not applied (first at " + describe(element) +
                                   "): its shapes came in whole");
        }
    }

    void noteHidden(const Element& element)
    {
        note("hidden", "the SVG drawing's hidden elements were left out (first at " +
                           describe(element) +
                           "): display none and visibility hidden draw nothing");
    }

    // Markers (arrowheads, dots at the vertices) are drawn by a marker
    // element at the ends of a shape; they are not placed here.
    void noteMarkers(const Element& element, const Inherited& own)
    {
        const bool any = own.markers[0] || own.markers[1] || own.markers[2];
        if (any && drawsItself(element.name))
            note("marker", "the SVG drawing's markers (arrowheads) were not drawn (first at " +
                               describe(element) + "): its lines came in without them");
    }

    // A switch draws one of its children: the first, since the language
    // and extension tests that would pick another are not made here.
    void drawSwitch(const Element& element, const Inherited& own)
    {
        bool drawn = false;
        for (const auto& child : element.children) {
            if (holdsNoDrawing(child->name))
                continue;
            if (!drawn) {
                draw(*child, own);
                drawn = true;
                continue;
            }
            note("switch", "the SVG drawing's <switch> alternatives were not weighed (first at " +
                               describe(element) +
                               "): only the first of each was drawn, the others were left out");
            break;
        }
    }

    void refuseWhatCannotBeDrawn(const Element& element) const
    {
        const QString& name = element.name;
        auto refuse = [&](const std::string& reason) {
            throw std::runtime_error("SVG drawing cannot be imported: " + describe(element) + " " +
                                     reason);
        };
        if (name == QLatin1String("text") && holdsText(element))
            refuse("holds lettering, which is not turned into outlines here; convert the text "
                   "to paths in the drawing program");
        // An inner viewport would map its content by rules not applied here.
        if (name == QLatin1String("svg") && &element != tree_.root.get()) {
            for (const char* attr : {"x", "y", "width", "height", "viewBox"})
                if (element.attributes.hasAttribute(QLatin1String(attr)))
                    refuse("is a nested drawing with its own position, size or viewBox, "
                           "which is not supported");
        }
    }

    // A use draws the element it names where it stands, moved by x and y;
    // a symbol's viewBox is fitted into the use's width and height.
    void drawUse(const Element& use, Inherited own)
    {
        QString href = use.attributes.value(QLatin1String("href")).toString();
        if (href.isEmpty())
            href = use.attributes
                       .value(QLatin1String("http://www.w3.org/1999/xlink"), QLatin1String("href"))
                       .toString();
        if (href.isEmpty())
            for (const QXmlStreamAttribute& a : use.attributes)
                if (a.name() == QLatin1String("href"))
                    href = a.value().toString();
        auto refuse = [&](const std::string& reason) {
            throw std::runtime_error("SVG drawing cannot be imported: " + describe(use) + " " +
                                     reason);
        };
        if (href.isEmpty())
            return; // refers to nothing: draws nothing
        if (!href.startsWith(QLatin1Char('#')))
            refuse("refers outside the file (\"" + href.toStdString() +
                   "\"); only elements of the same file are drawn");
        const auto found = tree_.byId.find(href.mid(1));
        if (found == tree_.byId.end())
            refuse("refers to \"" + href.toStdString() + "\", which the file does not hold");
        const Element& target = *found->second;
        if (std::find(using_.begin(), using_.end(), &target) != using_.end())
            refuse("refers to \"" + href.toStdString() + "\", which holds this use itself");
        const float w = view_.percentWidth(), h = view_.percentHeight();
        auto len = [&](const char* attr, float percentOf, float fallback) {
            return length(attribute(use.attributes, attr), view_, own.fontSize, percentOf,
                          fallback);
        };
        own.transform =
            compose(own.transform, Affine{1, 0, 0, 1, len("x", w, 0.0f), len("y", h, 0.0f)});
        using_.push_back(&target);
        if (target.name == QLatin1String("symbol")) {
            Inherited inside = inheritedFor(target.attributes, own, view_);
            inside.transform = compose(
                inside.transform, symbolViewBox(target, len("width", w, w), len("height", h, h)));
            for (const auto& child : target.children)
                draw(*child, inside);
        } else if (target.name == QLatin1String("svg")) {
            refuse("draws a whole nested drawing, which is not supported");
        } else {
            drawReferenced(target, own);
        }
        using_.pop_back();
    }

    // The referenced element drawn as if it stood in place of the use,
    // even when it sits inside defs.
    void drawReferenced(const Element& target, const Inherited& own)
    {
        if (target.name == QLatin1String("defs") || holdsNoDrawing(target.name)) {
            Inherited inside = inheritedFor(target.attributes, own, view_);
            for (const auto& child : target.children)
                draw(*child, inside);
            return;
        }
        draw(target, own);
    }

    Affine symbolViewBox(const Element& symbol, float width, float height) const
    {
        const std::string box = attribute(symbol.attributes, "viewBox");
        std::size_t pos = 0;
        float v[4];
        if (!(readNumber(box, pos, v[0]) && readNumber(box, pos, v[1]) &&
              readNumber(box, pos, v[2]) && readNumber(box, pos, v[3])) ||
            v[2] <= 0.0f || v[3] <= 0.0f)
            return Affine{};
        Viewport fit;
        readAspect(attribute(symbol.attributes, "preserveAspectRatio"), fit);
        float sx = width / v[2], sy = height / v[3];
        float tx = -v[0], ty = -v[1];
        if (fit.fit != Viewport::None) {
            sx = sy = fit.fit == Viewport::Meet ? std::min(sx, sy) : std::max(sx, sy);
            if (sx > 0.0f) {
                tx += alignOffset(v[2] * sx, width, fit.alignX) / sx;
                ty += alignOffset(v[3] * sy, height, fit.alignY) / sy;
            }
        }
        return Affine{sx, 0, 0, sy, tx * sx, ty * sy};
    }

    const Tree& tree_;
    const Viewport& view_;
    Image& image_;
    std::size_t pointsUsed_ = 0;
    std::size_t visited_ = 0;
    std::vector<const Element*> using_;
    std::vector<std::string> noted_;
};

} // namespace

Image parseSvg(const QByteArray& bytes, float dpi)
{
    if (static_cast<std::size_t>(bytes.size()) > kMaxSvgBytes)
        throw std::runtime_error("SVG file is too large");
    const Tree tree = readTree(bytes);
    Image image;
    Viewport view;
    view.dpi = dpi;
    readRoot(tree.root->attributes, view);
    Drawer drawer(tree, view, image);
    drawer.noteStyleSheets(*tree.root);
    drawer.draw(*tree.root, Inherited{});
    fitToViewport(image, view);
    return image;
}

} // namespace svg
