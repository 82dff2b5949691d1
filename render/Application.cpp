#include "Application.h"

#include "BladeGenerator.h"
#include "LaserPathGenerator.h"
#include "PathGenerator.h"
#include "Pocket3DGenerator.h"
#include "ReliefGenerator.h"
#include "Rotation4dGenerator.h"
#include "Scene.h"
#include "Screw2DGenerator.h"
#include "Thread3DGenerator.h"
#include "VPathGenerator.h"

Application* Application::this_instance = nullptr;

Application::Application(int width, int height) : width(width), height(height)
{
    scene = std::make_unique<Scene>();
    Scene* main = scene.get();
    pathGenerator = std::make_unique<PathGenerator>(main);
    thread3DGenerator = std::make_unique<Thread3DGenerator>(main);
    screw2DGenerator = std::make_unique<Screw2DGenerator>(main);
    vPathGenerator = std::make_unique<VPathGenerator>(main);
    laserPathGenerator = std::make_unique<LaserPathGenerator>(main);
    reliefGenerator = std::make_unique<ReliefGenerator>(main);
    rotation4dGenerator = std::make_unique<Rotation4dGenerator>(main);
    pocket3DGenerator = std::make_unique<Pocket3DGenerator>(main);
    bladeGenerator = std::make_unique<BladeGenerator>(main);
    this_instance = this;
}

Application::~Application()
{
    pathGenerator.reset();
    vPathGenerator.reset();
    screw2DGenerator.reset();
    thread3DGenerator.reset();
    reliefGenerator.reset();
    laserPathGenerator.reset();
    pocket3DGenerator.reset();
    rotation4dGenerator.reset();
    bladeGenerator.reset();
    scene.reset();
    if (this_instance == this)
        this_instance = nullptr;
}
