#include "render/core/SharedLineLooks.h"

#include "render/core/MeshInstanceLineMaterial.h"

#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace {

// Every setting that shows in a drawing; the draw state (buffers, the last
// camera, dash distances of the last draw) is not part of a look.
bool sameLineLook(const MeshInstanceLineMaterial& a, const MeshInstanceLineMaterial& b)
{
    return a.color == b.color && a.dimColor == b.dimColor && a.hoverColor == b.hoverColor &&
           a.selectColor == b.selectColor && a.currentColor == b.currentColor &&
           a.transparent == b.transparent && a.useColor == b.useColor && a.opacity == b.opacity &&
           a.cullFace == b.cullFace && a.wireframe == b.wireframe && a.name == b.name &&
           a.lineWidth == b.lineWidth && a.dotted == b.dotted && a.dashSize == b.dashSize &&
           a.gapSize == b.gapSize && a.texture.get() == b.texture.get() &&
           a.drawOnTop == b.drawOnTop;
}

struct Looks
{
    std::mutex lock;
    // Never freed: nodes may point at any of them until the process ends.
    std::vector<MeshInstanceLineMaterial*> shared;
    std::unordered_set<const Material*> known;
    // The look being changed, so that a change that lands on a known look
    // makes no material.
    MeshInstanceLineMaterial* scratch = nullptr;
    // The look the last change landed on: a layer's nodes change one after
    // another the same way.
    MeshInstanceLineMaterial* lastFound = nullptr;
};

Looks& looks()
{
    static Looks* const all = new Looks();
    return *all;
}

MeshInstanceLineMaterial& scratchOf(Looks& all)
{
    if (!all.scratch)
        all.scratch = new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
    return *all.scratch;
}

// The shared material equal to `look`, registering a copy of it when there
// is none. Called with the lock held.
MeshInstanceLineMaterial* sharedLike(Looks& all, const MeshInstanceLineMaterial& look)
{
    if (all.lastFound && sameLineLook(*all.lastFound, look))
        return all.lastFound;
    for (MeshInstanceLineMaterial* shared : all.shared)
        if (sameLineLook(*shared, look))
            return all.lastFound = shared;
    auto* made = new MeshInstanceLineMaterial(look.color, std::string());
    look.copyLineFieldsTo(*made);
    made->distances.clear();
    made->lastCamera = nullptr;
    all.shared.push_back(made);
    all.known.insert(made);
    return all.lastFound = made;
}

} // namespace

MeshInstanceLineMaterial* SharedLineLooks::plain(const glm::vec3& colour)
{
    Looks& all = looks();
    std::lock_guard<std::mutex> hold(all.lock);
    // The defaults of a new material, in `colour`.
    static const MeshInstanceLineMaterial* const defaults =
        new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
    MeshInstanceLineMaterial& look = scratchOf(all);
    defaults->copyLineFieldsTo(look);
    look.setColor(colour);
    look.setCurrentColor(colour);
    return sharedLike(all, look);
}

Material* SharedLineLooks::afterChange(const Material& shared,
                                       const std::function<void(Material&)>& change)
{
    // Most materials are of other classes: no lock for them.
    if (typeid(shared) != typeid(MeshInstanceLineMaterial))
        return nullptr;
    Looks& all = looks();
    std::lock_guard<std::mutex> hold(all.lock);
    if (!all.known.count(&shared))
        return nullptr;
    const auto& from = static_cast<const MeshInstanceLineMaterial&>(shared);
    MeshInstanceLineMaterial& look = scratchOf(all);
    from.copyLineFieldsTo(look);
    change(look);
    if (sameLineLook(look, from))
        return const_cast<MeshInstanceLineMaterial*>(&from);
    return sharedLike(all, look);
}

bool SharedLineLooks::isShared(const Material* material)
{
    // Most materials are of other classes: no lock for them.
    if (!material || typeid(*material) != typeid(MeshInstanceLineMaterial))
        return false;
    Looks& all = looks();
    std::lock_guard<std::mutex> hold(all.lock);
    return all.known.count(material) != 0;
}

std::size_t SharedLineLooks::lookCount()
{
    Looks& all = looks();
    std::lock_guard<std::mutex> hold(all.lock);
    return all.shared.size();
}
