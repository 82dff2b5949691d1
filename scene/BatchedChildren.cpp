/*
 * Records which children of a node were drawn as one line batch, then decides cheaply in later
 * frames whether that sorting still stands. A record is built by `begin`, one `add` for each child
 * in list order, and `end`; the checks then compare the live children with it. `stillHolds` has a
 * short path for when no edit was counted and a full one that reads every batched child in
 * parallel runs. The edit count, the stock state and the last kind answer are mutable, so the
 * const checks refresh them.
 */
#include "scene/BatchedChildren.h"

#include "scene/ChildRuns.h"
#include "scene/Mesh.h"
#include "scene/MeshPassRules.h"

#include "render/core/DrawnEdits.h"
#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "render/core/MeshInstanceLineMaterial.h"

#include <algorithm>
#include <typeinfo>

namespace {

const glm::mat4 kIdentity(1.0f);

bool sameTransform(const Object::Transform& a, const Object::Transform& b)
{
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

// Mixes one word into the key so that the order of the words matters. The multiplication carries
// changes only towards the high bits; the shift brings them back down to the low ones.
void foldWord(std::uint64_t& key, std::uint64_t value)
{
    key = (key ^ value) * 1099511628211ull;
    key ^= key >> 29;
}

// The record is checked against hundreds of thousands of children spread
// over the heap: the lines a check reads are asked for ahead, the child's
// own some children ahead, its material's and geometry's (whose addresses
// the child's lines give) half as far.
constexpr std::size_t kPrefetchAhead = 16;

// Only addresses inside the child are computed, so nothing here waits for its memory. At step 84
// of a run child 100 is asked for, at step 92 its material and geometry, and at step 100 it is
// read.
void prefetchChild(const Mesh* child)
{
    if (!child)
        return;
    __builtin_prefetch(&child->material);
    // The field itself: reading its matrix would wait for the child's line.
    __builtin_prefetch(&child->localMatrix);
    __builtin_prefetch(&child->visible);
    __builtin_prefetch(&child->children);
    __builtin_prefetch(&child->kind);
}

// Unlike `prefetchChild` this reads the child's own pointers, which is why it runs later, once
// those lines have had time to arrive.
void prefetchParts(const Mesh* child)
{
    if (!child)
        return;
    if (const Material* look = child->material) {
        // The colour and, a line on, the line material's own fields.
        __builtin_prefetch(&look->currentColor);
        __builtin_prefetch(reinterpret_cast<const char*>(&look->currentColor) + 64);
    }
    if (const Geometry* g = child->geometry) {
        __builtin_prefetch(&g->drawMode);
        __builtin_prefetch(&g->position.data);
        __builtin_prefetch(&g->indices.data);
    }
}

} // namespace

MeshInstanceLineMaterial* BatchedChildren::batchableLook(const Mesh& child, const Mesh& parent,
                                                         bool onlyPickable, MeshRenderPass pass,
                                                         const StockBoundaryRenderState* stock)
{
    // typeid asks for exactly Mesh, where a dynamic_cast would let through derived nodes that
    // override `draw`.
    if (typeid(child) != typeid(Mesh) || !child.visible || (onlyPickable && !child.pickable) ||
        !child.children.empty() || !child.geometry || !child.material ||
        child.geometry->drawMode != Geometry::kLines)
        return nullptr;
    // A visible bounds node is drawn by the child's own draw, which batching skips. A hidden one
    // passes here, but `add` then marks the record as not checkable.
    if (child.boundingMesh && child.boundingMesh->visible)
        return nullptr;
    if (!mesh_pass::drawsSelf(pass, child.isTransparentImage(),
                              mesh_pass::stockActive(child.stockBoundaryEffect, stock)))
        return nullptr;
    // The exact class match also makes the static_cast below valid.
    if (typeid(*child.material) != typeid(MeshInstanceLineMaterial))
        return nullptr;
    auto* look = static_cast<MeshInstanceLineMaterial*>(child.material.get());
    // Matrices are compared exactly, so the child's transform must have been synced before the
    // call.
    if (look->dotted || child.worldMatrix != parent.worldMatrix)
        return nullptr;
    return look;
}

// Two separate material objects match when their values do, so children need not share a material
// to share a batch. Textures are compared by address; a line width of 2 against 2.5 already splits
// them.
bool BatchedChildren::sameLook(const MeshInstanceLineMaterial& a, const MeshInstanceLineMaterial& b)
{
    return a.currentColor == b.currentColor && a.useColor == b.useColor &&
           a.lineWidth == b.lineWidth && a.texture.get() == b.texture.get() &&
           a.dotted == b.dotted && a.wireframe == b.wireframe && a.cullFace == b.cullFace;
}

// Chains a child into the caller's running key, so the key changes when a child is replaced or
// reordered, or its arrays are edited, moved or resized. The geometry must not be null. The
// material is left out here; `stateOf` covers it.
void BatchedChildren::foldChild(std::uint64_t& key, const Mesh& child)
{
    const Geometry& g = *child.geometry;
    foldWord(key, reinterpret_cast<std::uintptr_t>(&child));
    foldWord(key, reinterpret_cast<std::uintptr_t>(&g));
    foldWord(key, g.revision);
    foldWord(key, reinterpret_cast<std::uintptr_t>(g.position.data.data()));
    foldWord(key, g.position.data.size());
    foldWord(key, g.indices.data.size());
}

// The texture is kept as a bare address that is only compared, never followed, so the record does
// not keep it alive.
BatchedChildren::Look BatchedChildren::lookOf(const MeshInstanceLineMaterial& look)
{
    return {look.currentColor, look.useColor,  look.lineWidth, look.texture.get(),
            look.dotted,       look.wireframe, look.cullFace};
}

void BatchedChildren::begin(const Mesh& parent, bool onlyPickable, MeshRenderPass pass,
                            const StockBoundaryRenderState* stock)
{
    m_nodes.clear();
    m_batched.clear();
    m_states.clear();
    m_nodes.reserve(parent.children.size());
    m_batched.reserve(parent.children.size());
    m_states.reserve(parent.children.size());
    m_alone.clear();
    // One past the last index stands for "none yet", so the std::min in `add` works from the first
    // batched child: with 10 children and the first batched at 3, min(10, 3) gives 3.
    m_firstBatched = parent.children.size();
    m_checkable = true;
    m_onlyPickable = onlyPickable;
    m_pass = pass;
    m_parentWorld = parent.worldMatrix;
    m_parentTransform = parent.worldTransform;
    m_key = kEmptyKey;
    m_look = nullptr;
    m_looks.clear();
    m_fewLooks = true;
    // Taken before the children are sorted: an edit counted during the sort then makes the next
    // check a full one.
    m_seen = drawn_edits::see();
    m_stock = stock;
    m_stockActive = stock && stock->active;
}

// The three lists grow together, for a null child too, so index i means the same child in each of
// them and in the parent's list. A null child is neither batched nor put in `m_alone`, which lets
// `stillHolds` use those entries without a null test.
void BatchedChildren::add(const Mesh* child, bool batched)
{
    const std::size_t index = m_nodes.size();
    m_nodes.push_back(child);
    m_batched.push_back(child && batched);
    if (!child) {
        m_states.push_back(0);
        return;
    }
    if (batched) {
        m_firstBatched = std::min(m_firstBatched, index);
        const Material* material = child->material;
        // The 17th distinct material is still stored, makes the size exceed 16 and clears the
        // flag. From then on the list is incomplete and no longer searched, which keeps this
        // linear search short.
        if (m_fewLooks && std::find(m_looks.begin(), m_looks.end(), material) == m_looks.end()) {
            m_looks.push_back(material);
            m_fewLooks = m_looks.size() <= kMostLooks;
        }
    } else {
        m_alone.push_back(index);
    }
    m_states.push_back(batched ? stateOf(*child) : 0);
    // The fast check takes a batched child's frame to be its parent's
    // because its own transform is the identity, and reads no bounds node.
    if (batched && (child->localMatrix != kIdentity || child->boundingMesh))
        m_checkable = false;
}

void BatchedChildren::end(std::uint64_t key, MeshInstanceLineMaterial* look)
{
    // The look is kept twice: the pointer to the live material, and a copy of its values that
    // shows later whether that material was changed in place. Without a look the record is never
    // checkable, so `stillHolds` returns false.
    m_key = key;
    m_look = look;
    if (look)
        m_lookState = lookOf(*look);
    else
        m_checkable = false;
}

// Each child starts from the same seed, so its word does not depend on its neighbours and can be
// compared alone, by any thread. Null geometry folds in as zero and ends the word there.
std::uint64_t BatchedChildren::stateOf(const Mesh& child)
{
    std::uint64_t state = kEmptyKey;
    foldWord(state, reinterpret_cast<std::uintptr_t>(child.material.get()));
    const Geometry* g = child.geometry;
    foldWord(state, reinterpret_cast<std::uintptr_t>(g));
    if (g) {
        foldWord(state, g->revision);
        foldWord(state, reinterpret_cast<std::uintptr_t>(g->position.data.data()));
        foldWord(state, g->position.data.size());
        foldWord(state, g->indices.data.size());
    }
    return state;
}

bool BatchedChildren::stillBatched(const Mesh& child, std::uint64_t state, bool onlyPickable,
                                   MeshRenderPass pass, const StockBoundaryRenderState* stock) const
{
    // The same material and geometry objects keep their classes; the
    // identity transform under an unmoved parent keeps the child's frame.
    if (!child.visible || (onlyPickable && !child.pickable) || !child.children.empty() ||
        !child.material || !child.geometry || child.boundingMesh ||
        child.localMatrix != kIdentity || child.geometry->drawMode != Geometry::kLines ||
        stateOf(child) != state)
        return false;
    return mesh_pass::drawsSelf(pass, child.isTransparentImage(),
                                mesh_pass::stockActive(child.stockBoundaryEffect, stock));
}

bool BatchedChildren::hasTheLook(const MeshInstanceLineMaterial& look) const
{
    return look.currentColor == m_lookState.currentColor && look.useColor == m_lookState.useColor &&
           look.lineWidth == m_lookState.lineWidth && look.texture.get() == m_lookState.texture &&
           look.dotted == m_lookState.dotted && look.wireframe == m_lookState.wireframe &&
           look.cullFace == m_lookState.cullFace;
}

bool BatchedChildren::stillHolds(const Mesh& parent, bool onlyPickable, MeshRenderPass pass,
                                 const StockBoundaryRenderState* stock) const
{
    // Cheap whole-record tests come first; a moved parent or another pass is rejected without
    // reading a single child.
    if (!m_checkable || onlyPickable != m_onlyPickable || pass != m_pass ||
        parent.children.size() != m_nodes.size() || parent.worldMatrix != m_parentWorld ||
        !sameTransform(parent.worldTransform, m_parentTransform))
        return false;
    const std::vector<Mesh*>& children = parent.children;
    if (unedited(onlyPickable, pass, stock)) {
        // The list is compared first: the stored material pointers are followed only once the
        // children are known to be the record's.
        if (!sameChildren(children) || !looksHold())
            return false;
    } else {
        // Read before the check and stored only after it succeeds. An edit counted meanwhile
        // leaves the stored count behind, and a failed check leaves the record as it was.
        const std::uint64_t seen = drawn_edits::see();
        if (!child_runs::everyRunHolds(children.size(), [&](std::size_t begin, std::size_t end) {
                return runStillHolds(children, begin, end, onlyPickable, pass, stock);
            }))
            return false;
        m_seen = seen;
        m_stock = stock;
        m_stockActive = stock && stock->active;
    }
    // A child that drew itself must still be outside the batch: not of the
    // look, and not batchable at all before the look's first child (it
    // would give the batch its look).
    for (std::size_t i : m_alone) {
        Mesh* child = children[i];
        // `batchableLook` compares world matrices, so the sync has to come first.
        child->syncTransform();
        const MeshInstanceLineMaterial* own =
            batchableLook(*child, parent, onlyPickable, pass, stock);
        // With the first batched child at 3, child 1 breaks the record by being batchable at all,
        // child 5 only by having the batch's look.
        if (own && (i < m_firstBatched || hasTheLook(*own)))
            return false;
    }
    return true;
}

bool BatchedChildren::unedited(bool onlyPickable, MeshRenderPass pass,
                               const StockBoundaryRenderState* stock) const
{
    // `m_fewLooks` is required because past the limit `m_looks` lacks some materials, and checking
    // it would prove nothing about them.
    return m_fewLooks && m_seen == drawn_edits::now() && onlyPickable == m_onlyPickable &&
           pass == m_pass && stock == m_stock && (stock && stock->active) == m_stockActive;
}

bool BatchedChildren::sameChildren(const std::vector<Mesh*>& children) const
{
    return children.size() == m_nodes.size() &&
           std::equal(children.begin(), children.end(), m_nodes.begin());
}

// Remembers one answer for one bit, so asking for two bits in turn scans each time. The answer is
// stored only if the children are the record's, since that is what the shortcut tests.
bool BatchedChildren::anyChildHasKindBit(const Mesh& parent, int bit) const
{
    const bool same = sameChildren(parent.children);
    if (same && m_kindSeen == drawn_edits::now() && bit == m_kindBit)
        return m_kindHeld;
    const std::uint64_t seen = drawn_edits::see();
    const bool held = child_runs::anyHasKindBit(parent.children, bit);
    if (same) {
        m_kindSeen = seen;
        m_kindBit = bit;
        m_kindHeld = held;
    }
    return held;
}

bool BatchedChildren::looksHold() const
{
    for (const Material* material : m_looks) {
        if (typeid(*material) != typeid(MeshInstanceLineMaterial))
            return false;
        const auto& look = static_cast<const MeshInstanceLineMaterial&>(*material);
        if (look.dotted || !hasTheLook(look))
            return false;
    }
    return true;
}

bool BatchedChildren::runStillHolds(const std::vector<Mesh*>& children, std::size_t begin,
                                    std::size_t end, bool onlyPickable, MeshRenderPass pass,
                                    const StockBoundaryRenderState* stock) const
{
    // The layer's outlines mostly share one material: one that had the
    // look a child ago has it still.
    const Material* lookChecked = nullptr;
    // Compares this run's children with the same indices of the record and stops at the first
    // difference. It writes only locals, so several runs can go at once.
    for (std::size_t i = begin; i < end; ++i) {
        if (i + kPrefetchAhead < end)
            prefetchChild(children[i + kPrefetchAhead]);
        if (i + kPrefetchAhead / 2 < end)
            prefetchParts(children[i + kPrefetchAhead / 2]);
        const Mesh* child = children[i];
        if (child != m_nodes[i])
            return false;
        // Null children leave here too, before anything is read through them. Those that draw
        // themselves are checked by `stillHolds` afterwards, on the calling thread, because that
        // syncs them.
        if (!m_batched[i])
            continue;
        if (!stillBatched(*child, m_states[i], onlyPickable, pass, stock))
            return false;
        if (child->material != lookChecked) {
            // The cast relies on `stillBatched` having just matched the state word, which includes
            // the material's address.
            if (!hasTheLook(static_cast<const MeshInstanceLineMaterial&>(*child->material)))
                return false;
            lookChecked = child->material;
        }
    }
    return true;
}

bool BatchedChildren::stillLineLeaves(const Mesh& parent) const
{
    if (!m_checkable || parent.children.size() != m_nodes.size())
        return false;
    const std::vector<Mesh*>& children = parent.children;
    // Batched children were visible line leaves when the record last held.
    if (m_fewLooks && m_seen == drawn_edits::now())
        return sameChildren(children);
    return child_runs::everyRunHolds(children.size(), [&](std::size_t begin, std::size_t end) {
        return runStillLineLeaves(children, begin, end);
    });
}

bool BatchedChildren::runStillLineLeaves(const std::vector<Mesh*>& children, std::size_t begin,
                                         std::size_t end) const
{
    for (std::size_t i = begin; i < end; ++i) {
        if (i + kPrefetchAhead < end)
            if (const Mesh* ahead = children[i + kPrefetchAhead]) {
                __builtin_prefetch(&ahead->geometry);
                __builtin_prefetch(&ahead->visible);
                __builtin_prefetch(&ahead->children);
            }
        if (i + kPrefetchAhead / 2 < end)
            if (const Mesh* ahead = children[i + kPrefetchAhead / 2])
                if (const Geometry* g = ahead->geometry)
                    __builtin_prefetch(&g->drawMode);
        const Mesh* child = children[i];
        if (child != m_nodes[i])
            return false;
        // A hidden child passes whatever its geometry is now, since it draws nothing.
        if (!m_batched[i] || !child->visible)
            continue;
        if (!child->children.empty() || !child->geometry ||
            child->geometry->drawMode != Geometry::kLines)
            return false;
    }
    return true;
}
