/*
 * Turns pick numbers into colours and back. The fragment text and `encodeId` must split a number
 * into bytes in the same way, since `decodeId` reads the pixels of both.
 */
#include "render/core/PickMaterial.h"

namespace {

const std::string kPickVertex = R"(
in vec3 position;
in float face_id;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
out float v_face_id;
void main()
{
    v_face_id = face_id;
    gl_Position = projection * view * model * vec4(position, 1.0);
}
)";

// A face id above 0 is added to `u_base_idx`; otherwise the whole mesh takes `diffuse`.
const std::string kPickFragment = R"(
in float v_face_id;
uniform vec3 diffuse;
uniform int u_use_face_id;
uniform int u_base_idx;
out vec4 color;
void main()
{
    if (u_use_face_id > 0 && v_face_id > 0.0) {
        int n = u_base_idx + int(v_face_id);
        color = vec4(float(n & 0xFF), float((n >> 8) & 0xFF), float((n >> 16) & 0xFF), 255.0) / 255.0;
    } else {
        color = vec4(diffuse, 1.0);
    }
}
)";

} // namespace

PickMaterial::PickMaterial() : Material("PickMaterial", versionedTexts(kPickVertex, kPickFragment))
{
}

Material* PickMaterial::clone()
{
    return cloneBase<PickMaterial>();
}

// For example, 66051 (0x010203) becomes (3, 2, 1) / 255, and `decodeId` gives 3 + 512 + 65536 =
// 66051. Bits above the 24th are lost.
glm::vec3 PickMaterial::encodeId(int id)
{
    return glm::vec3(static_cast<float>(id & 0xFF), static_cast<float>((id >> 8) & 0xFF),
                     static_cast<float>((id >> 16) & 0xFF)) /
           255.0f;
}

int PickMaterial::decodeId(uint8_t r, uint8_t g, uint8_t b)
{
    return r + 256 * g + 65536 * b;
}
