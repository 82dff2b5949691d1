#pragma once
// Deferred deletion of OpenGL names, safe from any thread. Destructors never
// call OpenGL: they run
// wherever the last owner lets go, often with no context or another one
// current. They hand their names to the list of the context that made them;
// the list is emptied with that context current, at the start of its next
// frame (Scene::draw), when its owner releases its GL objects, and before
// it uploads a geometry: a context that draws no scene frame (a window's
// compositing context, current between the view's frames while a file is
// read) gives back what its last models left before it takes more.
//
// Buffers, programs, textures and renderbuffers belong to the context's share
// group: when a context goes away with names still listed, they move to
// another context of its group. Vertex arrays and framebuffers belong to the
// one context and go with it.

#include <cstddef>
#include <cstdint>

class QOpenGLContext;

namespace GlNameRelease {

enum class Kind : uint8_t { Buffer, VertexArray, Program, Texture, Framebuffer, Renderbuffer };

// Lists `name` for deletion in `context`. Nothing happens for name 0 or a
// null context (a name made in no known context cannot be given back), nor
// for a context that has gone (its names went with it or its share group):
// an object may outlive the context it was drawn in.
void later(QOpenGLContext* context, Kind kind, uint32_t name);

// Follows `context` until it is destroyed, so that names made in it are
// known to be gone with it. RenderGl::currentContext calls it for every
// context that names are made in.
void watch(QOpenGLContext* context);

// The serial number of `context` while it lives: given when it is first
// followed (watched here), never given again, so a context made later at a
// dead one's address has another. 0 for a null context.
std::uint64_t contextSerial(QOpenGLContext* context);

// Whether `serial` is that of `context` and it still lives: names made in
// it are still its names.
bool sameContext(const QOpenGLContext* context, std::uint64_t serial);

// Lists `name` as `later` does, only while `context` is the one of
// `serial`: a name whose context went (and another took its address) is
// never deleted in the newcomer.
void later(QOpenGLContext* context, std::uint64_t serial, Kind kind, uint32_t name);

// Deletes the names listed for the current context; returns how many. Does
// nothing without a current context.
std::size_t drainCurrent();

// How many names wait for `context`.
std::size_t pending(const QOpenGLContext* context);
// How many names wait for any context: what a closed project leaves in
// graphics memory shows here.
std::size_t pendingEverywhere();

// Another context of `context`'s share group, which keeps the group's names
// when `context` goes; null when it shares with none.
QOpenGLContext* shareGroupHeir(QOpenGLContext* context);

} // namespace GlNameRelease
