/*
 * Turns a list of records into one byte string and rebuilds the list from it. The string holds a
 * 64-bit record count, then for each record a kind byte, the fields of that kind, the layer name
 * and the type. Fields carry no tags, so packRecords and unpackRecords must name them in the same
 * order and with the same types. The reading side checks each length against the bytes left before
 * it copies or allocates, and throws when they do not fit.
 */
#include "import/dxf/DxfRecordStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace dxfwrap {

namespace {

// The concrete kind of a record, told apart by its class rather than its
// `type` field (a merged record keeps its class).
enum Kind : std::uint8_t { KindLineList = 1, KindCircle = 2, KindArc = 3 };

class Writer
{
public:
    // Appends the object's raw bytes, which is valid only for trivially copyable types; a string
    // or vector would write its pointers, so those have their own methods.
    template <typename T> void value(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void text(const std::string& s)
    {
        // The length goes first, so a name with zero bytes inside survives and no terminator is
        // needed.
        value(static_cast<std::uint64_t>(s.size()));
        out.append(s);
    }
    // An arc's chords repeat every inner point; such a list travels with
    // each point once.
    void points(const std::vector<glm::vec2>& p)
    {
        const bool paired = chordPairs(p);
        // The flag tells Reader::points which of the two forms follows.
        value(static_cast<std::uint8_t>(paired));
        if (!paired) {
            value(static_cast<std::uint64_t>(p.size()));
            out.append(reinterpret_cast<const char*>(p.data()), p.size() * sizeof(glm::vec2));
            return;
        }
        // Each inner point is kept once, and so are both ends. Six points A B B C C D give 6 / 2 +
        // 1 = 4 kept points, A B C D.
        const std::size_t kept = p.size() / 2 + 1;
        value(static_cast<std::uint64_t>(kept));
        const std::size_t at = out.size();
        out.resize(at + kept * sizeof(glm::vec2));
        char* to = out.data() + at;
        // Even indexes supply the start and one point of each inner pair (A, B, C in the example);
        // the last point sits at an odd index and is copied after the loop.
        for (std::size_t k = 0; k < p.size(); k += 2, to += sizeof(glm::vec2))
            std::memcpy(to, &p[k], sizeof(glm::vec2));
        std::memcpy(to, &p.back(), sizeof(glm::vec2));
    }
    static bool chordPairs(const std::vector<glm::vec2>& p)
    {
        // Below four points there is no inner pair to save, and an odd count cannot consist of two
        // ends plus pairs. A paired list therefore keeps at least three points, which the reader
        // relies on.
        if (p.size() < 4 || p.size() % 2 != 0)
            return false;
        // Compares bits rather than values, so 0.0 and -0.0 count as different and the rebuilt
        // list matches the original byte for byte.
        for (std::size_t k = 1; k + 1 < p.size(); k += 2)
            if (std::memcmp(&p[k], &p[k + 1], sizeof(glm::vec2)) != 0)
                return false;
        return true;
    }
    std::string out;
};

class Reader
{
public:
    explicit Reader(std::string_view bytes) : in(bytes) {}
    template <typename T> T value()
    {
        T v;
        // Copied out with memcpy because a field may start at any offset, without the alignment
        // its type needs.
        std::memcpy(&v, take(sizeof v), sizeof v);
        return v;
    }
    std::string text()
    {
        const std::uint64_t n = count(1);
        return std::string(take(n), n);
    }
    std::vector<glm::vec2> points()
    {
        const auto paired = value<std::uint8_t>();
        const std::uint64_t n = count(sizeof(glm::vec2));
        if (paired == 0) {
            std::vector<glm::vec2> p(n);
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (n > 0)
                std::memcpy(p.data(), take(n * sizeof(glm::vec2)), n * sizeof(glm::vec2));
            return p;
        }
        if (paired != 1 || n < 3)
            damaged();
        const char* from = take(n * sizeof(glm::vec2));
        // Reverses the pairing: 4 kept points expand to 2 * 3 = 6. The check for n < 3 above also
        // keeps n - 1 from wrapping at zero.
        std::vector<glm::vec2> p(2 * (n - 1));
        std::memcpy(&p.front(), from, sizeof(glm::vec2));
        // Inner point k lands at 2k - 1 and 2k: the second kept point fills slots 1 and 2, the
        // third slots 3 and 4.
        for (std::uint64_t k = 1; k + 1 < n; ++k) {
            std::memcpy(&p[2 * k - 1], from + k * sizeof(glm::vec2), sizeof(glm::vec2));
            p[2 * k] = p[2 * k - 1];
        }
        std::memcpy(&p.back(), from + (n - 1) * sizeof(glm::vec2), sizeof(glm::vec2));
        return p;
    }
    bool done() const { return at == in.size(); }

private:
    // Reads an item count and refuses one the remaining bytes cannot hold, so callers can size a
    // container by it. Dividing avoids the overflow that n * itemSize could have: with 20 bytes
    // left and 8-byte items, at most 2 pass.
    std::uint64_t count(std::size_t itemSize)
    {
        const auto n = value<std::uint64_t>();
        if (n > (in.size() - at) / itemSize)
            damaged();
        return n;
    }
    const char* take(std::size_t n)
    {
        // `at` never passes in.size(), so the subtraction cannot wrap.
        if (n > in.size() - at)
            damaged();
        const char* p = in.data() + at;
        at += n;
        return p;
    }
    [[noreturn]] static void damaged()
    {
        throw std::runtime_error("DXF records came back damaged from the reading process");
    }
    // A view, not a copy: the caller's bytes must outlive the Reader.
    std::string_view in;
    std::size_t at = 0;
};

void writeCircle(Writer& w, const Circle& c)
{
    w.value(c.center);
    w.value(c.radius);
    w.value(c.counterClockwise);
}

void readCircle(Reader& r, Circle& c)
{
    c.center = r.value<glm::vec2>();
    c.radius = r.value<float>();
    c.counterClockwise = r.value<int>();
}

} // namespace

std::string packRecords(const std::vector<std::unique_ptr<Geometry2D>>& records)
{
    Writer w;
    std::size_t points = 0;
    // These sums only feed the reserve below; a poor estimate costs a reallocation or spare
    // memory, never a wrong result. Arcs are counted as if their points were paired.
    for (const auto& record : records)
        if (const auto* arc = dynamic_cast<const Arc*>(record.get()))
            points += arc->points.size() / 2 + 1;
        else if (const auto* list = dynamic_cast<const LineList*>(record.get()))
            points += list->points.size();
    w.out.reserve(records.size() * 64 + points * sizeof(glm::vec2));
    w.value(static_cast<std::uint64_t>(records.size()));
    for (const auto& record : records) {
        const Geometry2D& g = *record;
        // Arc must be tested before Circle: an arc also passes as a Circle, and would then lose
        // its points, angles and sweep.
        if (const auto* arc = dynamic_cast<const Arc*>(&g)) {
            w.value(KindArc);
            writeCircle(w, *arc);
            w.points(arc->points);
            w.value(arc->startPoint);
            w.value(arc->endPoint);
            w.value(arc->startAngle);
            w.value(arc->endAngle);
            w.value(arc->sweep);
        } else if (const auto* circle = dynamic_cast<const Circle*>(&g)) {
            w.value(KindCircle);
            writeCircle(w, *circle);
        } else if (const auto* list = dynamic_cast<const LineList*>(&g)) {
            w.value(KindLineList);
            w.points(list->points);
        } else {
            throw std::logic_error("A DXF record of no known kind");
        }
        w.text(g.layerName);
        w.value(g.type);
    }
    // `out` is a member, so without the move the return would copy the whole buffer.
    return std::move(w.out);
}

std::vector<std::unique_ptr<Geometry2D>> unpackRecords(std::string_view bytes)
{
    Reader r(bytes);
    const auto count = r.value<std::uint64_t>();
    std::vector<std::unique_ptr<Geometry2D>> records;
    // Each record takes at least a kind byte and its layer's length.
    records.reserve(std::min<std::uint64_t>(count, bytes.size() / 9));
    // The count itself is not checked beforehand; one that is too large ends in an exception once
    // the reader runs out of bytes.
    for (std::uint64_t k = 0; k < count; ++k) {
        std::unique_ptr<Geometry2D> record;
        switch (r.value<std::uint8_t>()) {
        case KindArc: {
            Circle circle;
            readCircle(r, circle);
            // The zero points, angles and empty name only satisfy the constructor. The stored
            // fields overwrite them below, so the arc comes back as it was written rather than
            // recomputed.
            auto arc = std::make_unique<Arc>(circle, glm::vec2(0.0f), glm::vec2(0.0f),
                                             std::string(), 0.0f, 0.0f);
            arc->points = r.points();
            arc->startPoint = r.value<glm::vec2>();
            arc->endPoint = r.value<glm::vec2>();
            arc->startAngle = r.value<float>();
            arc->endAngle = r.value<float>();
            arc->sweep = r.value<float>();
            record = std::move(arc);
            break;
        }
        case KindCircle: {
            auto circle = std::make_unique<Circle>();
            readCircle(r, *circle);
            record = std::move(circle);
            break;
        }
        case KindLineList:
            record = std::make_unique<LineList>(r.points(), std::string());
            break;
        default:
            throw std::runtime_error("DXF records came back damaged from the reading process");
        }
        record->layerName = r.text();
        // Set after construction so that the stored type replaces whatever the constructor chose;
        // it may differ from the record's class.
        record->type = r.value<int>();
        records.push_back(std::move(record));
    }
    // Bytes left over after the last record count as damage too.
    if (!r.done())
        throw std::runtime_error("DXF records came back damaged from the reading process");
    return records;
}

} // namespace dxfwrap
