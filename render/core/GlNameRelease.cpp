#include "render/core/GlNameRelease.h"

#include "render/core/GlFunctions.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_4_1_Core>

#include <map>
#include <set>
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

// Only the user-interface thread draws, so the lists need no lock.
std::map<const QOpenGLContext*, ContextList>& lists()
{
    static std::map<const QOpenGLContext*, ContextList> all;
    return all;
}

// The contexts being followed until their end.
std::set<const QOpenGLContext*>& alive()
{
    static std::set<const QOpenGLContext*> contexts;
    return contexts;
}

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
    if (!context || !alive().insert(context).second)
        return;
    QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, context, [context] {
        contextGoing(context);
        alive().erase(context);
    });
}

void later(QOpenGLContext* context, Kind kind, uint32_t name)
{
    if (!context || name == 0)
        return;
    // A context never followed is only trusted while it is current; one
    // that has gone is not touched.
    if (!alive().count(context)) {
        if (context != RenderGl::currentContext())
            return;
        watch(context);
    }
    lists()[context].names.push_back({kind, name});
}

std::size_t drainCurrent()
{
    QOpenGLContext* context = RenderGl::currentContext();
    auto* gl = RenderGl::functions();
    if (!context || !gl)
        return 0;
    auto found = lists().find(context);
    if (found == lists().end())
        return 0;
    // Taken out first: nothing deleted here lists more names, but the list
    // stays valid whatever happens.
    const std::vector<ListedName> names = std::move(found->second.names);
    found->second.names.clear();
    for (const ListedName& listed : names)
        deleteName(gl, listed);
    return names.size();
}

std::size_t pending(const QOpenGLContext* context)
{
    const auto found = lists().find(context);
    return found == lists().end() ? 0 : found->second.names.size();
}

} // namespace GlNameRelease
