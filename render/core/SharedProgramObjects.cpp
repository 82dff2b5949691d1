#include "render/core/SharedProgramObjects.h"

#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"

#include <QObject>
#include <QOpenGLContext>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace {

struct SharedObject
{
    std::uint32_t serial = 0;
    std::uint32_t id = 0;
    std::size_t holders = 0;
    // Kept so the texts' address, half the key, is not reused meanwhile.
    std::shared_ptr<const ShaderSources> texts;
};

using Key = std::pair<const QOpenGLContext*, const ShaderSources*>;

std::map<Key, SharedObject>& objects()
{
    static std::map<Key, SharedObject> all;
    return all;
}

std::set<const QOpenGLContext*>& followed()
{
    static std::set<const QOpenGLContext*> contexts;
    return contexts;
}

// Materials are let go on whichever thread drops them last, and contexts
// may live on threads of their own: every change of the table and every
// look-up holds this lock (recursive: a build may let go of another
// material's hold).
std::recursive_mutex& tableLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::uint32_t nextSerial = 1;
// Held objects go only with their context: a hold made since the last
// context went is live without a look-up or the lock (the draw asks once
// per node).
std::atomic<std::uint32_t> firstSerialSinceContextGone{0};

// A context about to go: its objects move to another context of its share
// group, or die with it. Holders find their hold gone at their next use.
void contextGoing(QOpenGLContext* context)
{
    const std::lock_guard<std::recursive_mutex> lock(tableLock());
    QOpenGLContext* heir = GlNameRelease::shareGroupHeir(context);
    if (heir)
        GlNameRelease::watch(heir);
    auto& all = objects();
    for (auto it = all.begin(); it != all.end();) {
        if (it->first.first != context) {
            ++it;
            continue;
        }
        if (heir)
            GlNameRelease::later(heir, GlNameRelease::Kind::Program, it->second.id);
        it = all.erase(it);
    }
    followed().erase(context);
    firstSerialSinceContextGone = nextSerial;
}

void follow(QOpenGLContext* context)
{
    if (!followed().insert(context).second)
        return;
    QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, context,
                     [context] { contextGoing(context); });
}

} // namespace

namespace SharedProgramObjects {

std::uint32_t acquire(QOpenGLContext* context, const std::shared_ptr<const ShaderSources>& texts,
                      const std::function<std::uint32_t()>& build, Hold& hold)
{
    hold = {};
    if (!context || !texts)
        return 0;
    const std::lock_guard<std::recursive_mutex> lock(tableLock());
    const Key key{context, texts.get()};
    auto found = objects().find(key);
    if (found == objects().end()) {
        follow(context);
        SharedObject made;
        made.serial = nextSerial++;
        made.id = build();
        made.texts = texts;
        found = objects().emplace(key, std::move(made)).first;
    }
    ++found->second.holders;
    hold.serial = found->second.serial;
    return found->second.id;
}

bool holds(const QOpenGLContext* context, const ShaderSources* texts, const Hold& hold)
{
    if (hold.serial == 0)
        return false;
    if (hold.serial >= firstSerialSinceContextGone.load())
        return true;
    const std::lock_guard<std::recursive_mutex> lock(tableLock());
    const auto found = objects().find({context, texts});
    return found != objects().end() && found->second.serial == hold.serial;
}

void release(QOpenGLContext* context, const ShaderSources* texts, Hold& hold)
{
    const Hold held = hold;
    hold = {};
    if (held.serial == 0)
        return;
    const std::lock_guard<std::recursive_mutex> lock(tableLock());
    const auto found = objects().find({context, texts});
    if (found == objects().end() || found->second.serial != held.serial)
        return;
    if (--found->second.holders > 0)
        return;
    if (found->second.id != 0)
        GlNameRelease::later(context, GlNameRelease::Kind::Program, found->second.id);
    objects().erase(found);
}

std::size_t holders(const QOpenGLContext* context, const ShaderSources* texts)
{
    const std::lock_guard<std::recursive_mutex> lock(tableLock());
    const auto found = objects().find({context, texts});
    return found == objects().end() ? 0 : found->second.holders;
}

} // namespace SharedProgramObjects
