#pragma once
// A real scene with the workspace's axis helper ("axishelper") and ruler
// ("ruler"), the real file loader, and a gizmo collection on them that reads
// its models beside the test program (the test target assembles the data
// folders there) or from a folder the test names.

#include "render/gizmo/GizmoCollection.h"

#include "base/AppPaths.h"
#include "import/LoadingManager.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisHelper.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/RulerGeomertry.h"
#include "scene/Scene.h"

#include <QString>

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <memory>
#include <string>

class GizmoSceneFixture : public testing::Test
{
protected:
    GizmoSceneFixture()
    {
        helper = new AxisHelper();
        scene.addNoSave(helper);
        ruler = new Mesh(new RulerGeomertry(glm::vec4(0.0f, 100.0f, 0.0f, 100.0f), 0.0f),
                         new MeshBasicMaterial(glm::vec3(1.0f), std::string()), MeshType::Model);
        ruler->name = "ruler";
        scene.addNoSave(ruler);
    }

    // The folder of the test program, where the data folders were put.
    static std::wstring programFolder()
    {
        return QString::fromUtf8(getAppDir()).chopped(1).toStdWString();
    }

    GizmoHost hostOn(Scene* target, const std::wstring& folder = programFolder())
    {
        GizmoHost host;
        host.scene = [target] { return target; };
        host.loader = [this] { return &files; };
        host.programFolder = [folder] { return folder; };
        return host;
    }

    std::unique_ptr<GizmoCollection> makeCollection()
    {
        return std::make_unique<GizmoCollection>(nullptr, hostOn(&scene));
    }

    static bool holds(Scene& in, const std::string& layer, const Mesh* mesh)
    {
        const auto found = in.layers.find(layer);
        if (found == in.layers.end())
            return false;
        return std::find(found->second.begin(), found->second.end(), mesh) != found->second.end();
    }

    Scene scene;
    LoadingManager files;
    AxisHelper* helper = nullptr;
    Mesh* ruler = nullptr;
};

// Within a thousandth of a millimetre.
inline void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}
