#pragma once
// A STEP shape written to a file and loaded into a test scene as the
// program loads it, under the scene's active coordinates, with its face
// records made current. Includes OpenCASCADE (through StepKit.h): for test
// units that link it and keep out of unity batches.

#include "tests/support/StepKit.h"

#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <gp_Trsf.hxx>

#include <string>

namespace brenwick::test::stepkit {

// A STEP file loaded as the program loads it: its STEP model mesh, or null
// with `error` set.
inline Mesh* loadFileIntoScene(Scene& scene, const std::string& file, std::string& error)
{
    LoadingManager loader;
    const std::vector<Mesh*> loaded =
        loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
    if (loaded.size() != 1 || scene.addToCoordinate(loaded.front()) == nullptr) {
        error = loader.lastError();
        return nullptr;
    }
    // An assembly's part may lie below a level of its own.
    Mesh* found = nullptr;
    loaded.front()->traverse([&](Mesh* node) {
        if (!found && node->kind == MeshType::StepModel &&
            StepFaceSelection::ensureCurrentStepFaceSignatures(node))
            found = node;
    });
    if (!found)
        error = "no STEP model with face records was loaded";
    return found;
}

// The shape lowered by `drop` in z (a block's top to z 0), written to
// `file` and loaded: its STEP model mesh, or null with `error` set.
inline Mesh* loadIntoScene(Scene& scene, TopoDS_Shape shape, double drop, const std::string& file,
                           std::string& error)
{
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -drop));
    shape = BRepBuilderAPI_Transform(shape, down, true).Shape();
    if (!writeStep(shape, file)) {
        error = "the STEP writer refused the shape";
        return nullptr;
    }
    return loadFileIntoScene(scene, file, error);
}

} // namespace brenwick::test::stepkit
