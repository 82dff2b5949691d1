#pragma once
// A plain full-screen pass: one program drawn over the viewport with the
// camera's matrices and any number of named textures (the workspace loads
// its anti-aliasing program into one). The quad is made at the first draw in
// the drawing context and released through the deferred-release list.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Camera;
class ScreenPassGeometry;
class ShaderProgram;

class PostPass
{
public:
    // Takes the program (may be null).
    explicit PostPass(ShaderProgram* program = nullptr);
    PostPass(const PostPass&) = delete;
    PostPass& operator=(const PostPass&) = delete;
    virtual ~PostPass();

    // Viewport = the camera's viewport times its pixel ratio; sets "rect",
    // "viewport_size", "cam_pos", "resolution", "view", "proj", "inv_view"
    // and one sampler per texture, in key order, on units from 0. Without a
    // usable program prints "POSTPass shader not ready" and draws nothing.
    virtual void draw(Camera* camera);

    std::unique_ptr<ShaderProgram> program;
    // Sampler name -> 2D texture name.
    std::map<std::string, uint32_t> textures;

private:
    std::unique_ptr<ScreenPassGeometry> quad;
};
