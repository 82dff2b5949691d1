#pragma once
// What a node's line batch was gathered from: which of its children went
// into the batch and the state of each that decided it. While no drawn
// edit was counted (DrawnEdits) since the record was made or last checked
// in full, a frame compares only the children's list with the record's
// and the batch's few materials, not each child: the fields the verdicts
// read count their changes. After an edit the record is compared with
// every batched child, a few words a child, where sorting the children
// afresh synced and checked every one of hundreds of thousands of
// outlines in full. A layer that large is spread over the heap, so that
// check waits on memory, not on arithmetic: it is shared among threads
// (`child_runs`), each comparing a run of children with its run of the
// record.

#include "scene/MeshRenderPass.h"

#include "geometry/ObjectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class Geometry;
class Material;
class Mesh;
class MeshInstanceLineMaterial;
class TextureItem;
struct StockBoundaryRenderState;

// The children of `parent` that may join its batch, sorted as a frame
// sorts them: the batch takes the look of the first batchable one and every
// child of the same look; the others draw themselves.
class BatchedChildren
{
public:
    // The line material of a child that may be drawn in its parent's batch:
    // a visible outline without children of its own, drawn by exactly the
    // instanced line material (not dotted: the batch keeps no distances), in
    // its parent's frame; a node of a class of its own may draw otherwise.
    // Its transform must be in step already.
    static MeshInstanceLineMaterial* batchableLook(const Mesh& child, const Mesh& parent,
                                                   bool onlyPickable, MeshRenderPass pass,
                                                   const StockBoundaryRenderState* stock);
    static bool sameLook(const MeshInstanceLineMaterial& a, const MeshInstanceLineMaterial& b);

    // Starts a record of `parent`'s children as a frame in `pass` sorts
    // them; `add` gives each child in order with its verdict.
    void begin(const Mesh& parent, bool onlyPickable, MeshRenderPass pass,
               const StockBoundaryRenderState* stock);
    void add(const Mesh* child, bool batched);
    // Ends the record with the batch's key and look (null: nothing batched).
    void end(std::uint64_t key, MeshInstanceLineMaterial* look);

    // Whether every verdict of the record still holds for `parent` in a
    // frame of `pass`: the same children, each batched one still a visible
    // outline of the look, in the parent's unmoved frame, over the same
    // arrays, and every other one still not of the look. Syncs the
    // transform of each child that is not batched (its draw would). Reads
    // the batched children on several threads for a large layer
    // (`child_runs`); it must not run while another thread changes them.
    bool stillHolds(const Mesh& parent, bool onlyPickable, MeshRenderPass pass,
                    const StockBoundaryRenderState* stock) const;

    // Whether every verdict still holds for a frame set up as the record's
    // own (its pass and pickability): a draw of the children outside the
    // passes (the selection's mask) may then take the batch for the
    // batched ones.
    bool stillHoldsAsSorted(const Mesh& parent, const StockBoundaryRenderState* stock) const
    {
        return stillHolds(parent, m_onlyPickable, m_pass, stock);
    }

    // Whether each batched child is still hidden or a line leaf (lines,
    // no children), so that a pass drawing only triangles draws nothing
    // of it and need not visit it. Reads less of each child than
    // `stillHolds`.
    bool stillLineLeaves(const Mesh& parent) const;

    // Whether any of `parent`'s children has a kind with `bit` set; the
    // answer is kept while nothing is edited and the children are the
    // record's.
    bool anyChildHasKindBit(const Mesh& parent, int bit) const;

    bool batched(std::size_t index) const { return m_batched[index] != 0; }
    // The indices of the children that draw themselves, in order: while
    // the record holds, the only ones a pass need visit.
    const std::vector<std::size_t>& alone() const { return m_alone; }
    std::uint64_t key() const { return m_key; }
    MeshInstanceLineMaterial* look() const { return m_look; }
    // The batch's key of the children marked batched.
    static void foldChild(std::uint64_t& key, const Mesh& child);
    static constexpr std::uint64_t kEmptyKey = 14695981039346656037ull;

private:
    // The look's state the batch draws with.
    struct Look
    {
        glm::vec3 currentColor{0.0f};
        bool useColor = false;
        float lineWidth = 0.0f;
        const TextureItem* texture = nullptr;
        bool dotted = false;
        bool wireframe = false;
        bool cullFace = false;
    };
    // What a batched child had as the sort found it: its material and
    // geometry objects and the state of its arrays that the batch's key
    // folds, folded into one word (a layer's record of these in full was a
    // tenth of its meshes' memory), so that each child is compared with
    // its own word and the check needs no key of its own.
    static std::uint64_t stateOf(const Mesh& child);
    static Look lookOf(const MeshInstanceLineMaterial& look);
    bool hasTheLook(const MeshInstanceLineMaterial& look) const;
    // Whether nothing was edited since the record last held, in the same
    // frame set-up: then only the list of children and the batch's
    // materials need a look.
    bool unedited(bool onlyPickable, MeshRenderPass pass,
                  const StockBoundaryRenderState* stock) const;
    bool sameChildren(const std::vector<Mesh*>& children) const;
    // Whether each material of the batched children still has the look.
    bool looksHold() const;
    bool stillBatched(const Mesh& child, std::uint64_t state, bool onlyPickable,
                      MeshRenderPass pass, const StockBoundaryRenderState* stock) const;
    // Whether the children [begin, end) are those of the record, each
    // batched one still batched; reads them without changing them.
    bool runStillHolds(const std::vector<Mesh*>& children, std::size_t begin, std::size_t end,
                       bool onlyPickable, MeshRenderPass pass,
                       const StockBoundaryRenderState* stock) const;
    // Whether each batched child of [begin, end) is still hidden or a line
    // leaf.
    bool runStillLineLeaves(const std::vector<Mesh*>& children, std::size_t begin,
                            std::size_t end) const;

    std::vector<const Mesh*> m_nodes;
    std::vector<std::uint8_t> m_batched;
    // Each batched child's `stateOf` as the sort found it (0 for the
    // others).
    std::vector<std::uint64_t> m_states;
    // The children that draw themselves, by index, and the index of the
    // first batched one (the look's first child).
    std::vector<std::size_t> m_alone;
    std::size_t m_firstBatched = 0;
    // False when a batched child lies outside what the fast check reads (a
    // transform of its own, a bounds node): every frame then sorts afresh.
    bool m_checkable = false;
    bool m_onlyPickable = false;
    MeshRenderPass m_pass = 0;
    glm::mat4 m_parentWorld{1.0f};
    Object::Transform m_parentTransform;
    std::uint64_t m_key = kEmptyKey;
    MeshInstanceLineMaterial* m_look = nullptr;
    Look m_lookState;
    // The materials of the batched children, while they are few (a layer's
    // outlines share one); past `kMostLooks` every check reads each child.
    static constexpr std::size_t kMostLooks = 16;
    std::vector<const Material*> m_looks;
    bool m_fewLooks = true;
    // The drawn edits' count as the record last held in full, and the
    // stock clipping it held under.
    mutable std::uint64_t m_seen = 0;
    mutable const StockBoundaryRenderState* m_stock = nullptr;
    mutable bool m_stockActive = false;
    // The last answer of `anyChildHasKindBit`, for `m_kindBit`, and the
    // count it was given at (0: none).
    mutable std::uint64_t m_kindSeen = 0;
    mutable int m_kindBit = 0;
    mutable bool m_kindHeld = false;
};
