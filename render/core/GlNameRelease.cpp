#include "render/core/GlNameRelease.h"

#include "render/core/GlFunctions.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_4_1_Core>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct ListedName
{
    GlNameRelease::Kind kind;
    uint32_t name;
};

struct ContextList
{
    std::vector<ListedName> names;
};

// Names are listed by whichever thread lets their owner go, and contexts
// may go on threads of their own: the lists and the followed contexts are
// read and changed under this lock (recursive: a context going lists its
// names with its heir).
std::recursive_mutex& listsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::map<const QOpenGLContext*, ContextList>& lists()
{
    static std::map<const QOpenGLContext*, ContextList> all;
    return all;
}

// The contexts being followed until their end, with their serial numbers.
std::map<const QOpenGLContext*, std::uint64_t>& alive()
{
    static std::map<const QOpenGLContext*, std::uint64_t> contexts;
    return contexts;
}

std::uint64_t nextContextSerial = 1;

bool sharedWithGroup(GlNameRelease::Kind kind)
{
    return kind != GlNameRelease::Kind::VertexArray && kind != GlNameRelease::Kind::Framebuffer;
}

void deleteName(QOpenGLFunctions_4_1_Core* gl, const ListedName& listed)
{
    GLuint name = listed.name;
    switch (listed.kind) {
    case GlNameRelease::Kind::Buffer:
        gl->glDeleteBuffers(1, &name);
        break;
    case GlNameRelease::Kind::VertexArray:
        gl->glDeleteVertexArrays(1, &name);
        break;
    case GlNameRelease::Kind::Program:
        gl->glDeleteProgram(name);
        break;
    case GlNameRelease::Kind::Texture:
        gl->glDeleteTextures(1, &name);
        break;
    case GlNameRelease::Kind::Framebuffer:
        gl->glDeleteFramebuffers(1, &name);
        break;
    case GlNameRelease::Kind::Renderbuffer:
        gl->glDeleteRenderbuffers(1, &name);
        break;
    }
}

// A context about to go: its group's names move to a surviving member of the
// group; its own vertex arrays and framebuffers die with it.
void contextGoing(QOpenGLContext* context)
{
    const std::lock_guard<std::recursive_mutex> lock(listsLock());
    auto found = lists().find(context);
    if (found == lists().end())
        return;
    std::vector<ListedName> names = std::move(found->second.names);
    lists().erase(found);
    QOpenGLContext* heir = GlNameRelease::shareGroupHeir(context);
    if (!heir)
        return;
    // The heir lives on: its names are followed from here.
    GlNameRelease::watch(heir);
    for (const ListedName& listed : names)
        if (sharedWithGroup(listed.kind))
            GlNameRelease::later(heir, listed.kind, listed.name);
}

} // namespace

namespace GlNameRelease {

QOpenGLContext* shareGroupHeir(QOpenGLContext* context)
{
    if (auto* group = context->shareGroup())
        for (QOpenGLContext* member : group->shares())
            if (member != context)
                return member;
    return nullptr;
}

void watch(QOpenGLContext* context)
{
    if (!context)
        return;
    const std::lock_guard<std::recursive_mutex> lock(listsLock());
    if (!alive().emplace(context, nextContextSerial).second)
        return;
    ++nextContextSerial;
    QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, context, [context] {
        const std::lock_guard<std::recursive_mutex> going(listsLock());
        contextGoing(context);
        alive().erase(context);
    });
}

void later(QOpenGLContext* context, Kind kind, uint32_t name)
{
    if (!context || name == 0)
        return;
    const std::lock_guard<std::recursive_mutex> lock(listsLock());
    // A context never followed is only trusted while it is current; one
    // that has gone is not touched.
    if (!alive().count(context)) {
        if (context != RenderGl::currentContext())
            return;
        watch(context);
    }
    lists()[context].names.push_back({kind, name});
}

std::uint64_t contextSerial(QOpenGLContext* context)
{
    if (!context)
        return 0;
    const std::lock_guard<std::recursive_mutex> lock(listsLock());
    watch(context);
    return alive().at(context);
}

bool sameContext(const QOpenGLContext* context, std::uint64_t serial)
{
    const std::lock_guard<std::recursive_mutex> lock(listsLock());
    const auto found = alive().find(context);
    return serial != 0 && found != alive().end() && found->second == serial;
}

void later(QOpenGLContext* context, std::uint64_t serial, Kind kind, uint32_t name)
{
    const std::lock_guard<std::recursive_mutex> lock(listsLock());
    if (sameContext(context, serial))
        later(context, kind, name);
}

std::size_t drainCurrent()
{
    QOpenGLContext* context = RenderGl::currentContext();
    auto* gl = RenderGl::functions();
    if (!context || !gl)
        return 0;
    // Taken out first, under the lock: the deletions run without it.
    std::vector<ListedName> names;
    {
        const std::lock_guard<std::recursive_mutex> lock(listsLock());
        auto found = lists().find(context);
        if (found == lists().end())
            return 0;
        names = std::move(found->second.names);
        found->second.names.clear();
    }
    for (const ListedName& listed : names)
        deleteName(gl, listed);
    return names.size();
}

std::size_t pending(const QOpenGLContext* context)
{
    const std::lock_guard<std::recursive_mutex> lock(listsLock());
    const auto found = lists().find(context);
    return found == lists().end() ? 0 : found->second.names.size();
}

std::size_t pendingEverywhere()
{
    const std::lock_guard<std::recursive_mutex> lock(listsLock());
    std::size_t count = 0;
    for (const auto& entry : lists())
        count += entry.second.names.size();
    return count;
}

} // namespace GlNameRelease
