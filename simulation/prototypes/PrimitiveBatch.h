#pragma once
// Lines and triangles with colour and normal, recorded on the processor in
// the order a fixed-function drawing would issue them, with a matrix stack
// applied as they are recorded. The core-profile view has no fixed
// pipeline: one small program draws the batch (PrimitiveBatchGl), and
// tests read it directly.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

struct BatchVertex
{
    glm::vec3 position{0.0f};
    glm::vec3 colour{1.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    float lit = 0.0f; // 1 when lighting was on for this vertex
};

struct BatchLight
{
    glm::vec4 ambient{0.0f};
    glm::vec4 diffuse{0.0f};
    glm::vec4 position{0.0f}; // directional when w is 0
};

class PrimitiveBatch
{
public:
    enum class Mode { None, Lines, Triangles };

    void clear();
    void pushMatrix();
    void popMatrix();
    void translate(const glm::vec3& d);
    void scale(const glm::vec3& s);
    const glm::mat4& matrix() const { return stack.back(); }

    void setColour(const glm::vec3& c) { colour = c; }
    void setNormal(const glm::vec3& n) { normal = n; }
    void setLighting(bool on) { lighting = on; }
    bool lightingOn() const { return lighting; }

    void begin(Mode m) { mode = m; }
    void vertex(const glm::vec3& p);
    void end() { mode = Mode::None; }

    std::vector<BatchVertex> lines;
    std::vector<BatchVertex> triangles;
    BatchLight lights[2];

private:
    std::vector<glm::mat4> stack{glm::mat4(1.0f)};
    glm::vec3 colour{1.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    bool lighting = false;
    Mode mode = Mode::None;
};
