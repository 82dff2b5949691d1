#pragma once
// The rotary V-relief generator: one per workspace, bound to its main scene.
// Only its place exists so far; its runs arrive with the rotary relief
// engine. Main thread only.

class Scene;

class RotationVReliefGenerator
{
public:
    explicit RotationVReliefGenerator(Scene* scene) : scene(scene) {}
    RotationVReliefGenerator(const RotationVReliefGenerator&) = delete;
    RotationVReliefGenerator& operator=(const RotationVReliefGenerator&) = delete;
    virtual ~RotationVReliefGenerator() = default;

    Scene* scene = nullptr; // borrowed
};
