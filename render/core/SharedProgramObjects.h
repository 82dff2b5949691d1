#pragma once
// One GL program object per context for every ShaderProgram made from the
// same shared source texts with shared builds (the line material of a
// copper layer's half a million outlines): the first of them to be used in
// a context builds it, the others take it, and the last to let go hands it
// to the context's deferred-release list (GlNameRelease). A context that
// goes takes its objects with it, or gives them to another context of its
// share group. The table takes a lock: materials are let go on whichever
// thread drops them last, and contexts may draw on threads of their own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QOpenGLContext;
struct ShaderSources;

namespace SharedProgramObjects {

// A holder's claim on one context's object; serial 0 holds nothing.
struct Hold
{
    std::uint32_t serial = 0;
};

// The object of `texts` in `context` (which must be current), made with
// `build` when there is none; a failed build (0) is kept and not tried
// again while anyone holds it. Counts one more holder, whose claim goes
// into `hold`.
std::uint32_t acquire(QOpenGLContext* context, const std::shared_ptr<const ShaderSources>& texts,
                      const std::function<std::uint32_t()>& build, Hold& hold);

// Whether `hold`, acquired for `texts` in `context`, is still live.
bool holds(const QOpenGLContext* context, const ShaderSources* texts, const Hold& hold);

// Counts one holder less; the last one lists the object for deletion in
// its context. A hold whose context has gone is let go quietly.
void release(QOpenGLContext* context, const ShaderSources* texts, Hold& hold);

// How many ShaderPrograms hold the object of `texts` in `context`.
std::size_t holders(const QOpenGLContext* context, const ShaderSources* texts);

} // namespace SharedProgramObjects
