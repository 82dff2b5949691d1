#pragma once
// Every piece of GL state the overlay saves and puts back, read from the
// current context as one list of numbers: equal lists before and after a
// drawing step mean the step left OpenGL as it found it.

#include <QOpenGLFunctions_4_1_Core>

#include <vector>

inline std::vector<GLint> glStateSnapshot(QOpenGLFunctions_4_1_Core& gl)
{
    std::vector<GLint> values;
    const GLenum single[] = {GL_ACTIVE_TEXTURE,       GL_CURRENT_PROGRAM,
                             GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING,
                             GL_VERTEX_ARRAY_BINDING, GL_BLEND_SRC_RGB,
                             GL_BLEND_DST_RGB,        GL_BLEND_SRC_ALPHA,
                             GL_BLEND_DST_ALPHA,      GL_BLEND_EQUATION_RGB,
                             GL_BLEND_EQUATION_ALPHA};
    for (GLenum name : single) {
        GLint v = 0;
        gl.glGetIntegerv(name, &v);
        values.push_back(v);
    }
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE3}) {
        GLint active = 0, bound = 0;
        gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        gl.glActiveTexture(unit);
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        gl.glActiveTexture(static_cast<GLenum>(active));
        values.push_back(bound);
    }
    for (GLenum box : {GL_VIEWPORT, GL_SCISSOR_BOX}) {
        GLint v[4] = {};
        gl.glGetIntegerv(box, v);
        values.insert(values.end(), v, v + 4);
    }
    GLint mode[2] = {};
    gl.glGetIntegerv(GL_POLYGON_MODE, mode);
    values.push_back(mode[0]);
    for (GLenum cap : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST})
        values.push_back(gl.glIsEnabled(cap));
    return values;
}
