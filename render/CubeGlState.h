#pragma once
// The GL state the view cube changes, saved before it draws and put back
// after, in a fixed order (program, vertex array, array buffer, unit 0's
// texture, active unit, viewport, scissor box, depth function, blend
// factors and equations, culling, front face, polygon mode, colour mask,
// depth range, depth clear value, depth writes, enable flags).

class QOpenGLFunctions_4_1_Core;

class CubeGlState
{
public:
    explicit CubeGlState(QOpenGLFunctions_4_1_Core* gl);
    void restore() const;

private:
    QOpenGLFunctions_4_1_Core* gl;
    int program = 0, vertexArray = 0, arrayBuffer = 0, unitZeroTexture = 0, activeUnit = 0;
    int viewport[4] = {}, scissorBox[4] = {};
    int depthFunc = 0;
    int blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    int blendEquationRgb = 0, blendEquationAlpha = 0;
    int cullFaceMode = 0, frontFace = 0, polygonMode[2] = {};
    unsigned char colourMask[4] = {};
    float depthRange[2] = {};
    float depthClear = 1.0f;
    unsigned char depthMask = 1;
    unsigned char depthTest = 0, scissorTest = 0, blend = 0, cullFace = 0, stencilTest = 0,
                  polygonOffsetFill = 0, polygonOffsetLine = 0;
};
