#include "workspace/commands/TypedTransformUndo.h"

#include "scene/Scene.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/TransCommand.h"

void installTypedTransformUndo()
{
    Scene::setTransformRecorder([](const std::vector<Mesh*>& roots,
                                   const std::vector<glm::mat4>& before,
                                   const std::vector<glm::mat4>& after, int kind) {
        // A typed value that changes no pose (an input left again without an
        // edit) is no step: undo would seem to do nothing.
        if (before == after)
            return;
        auto* command = new TransCommand(roots, before, after);
        command->operationKind = kind;
        // Reselects, refreshes the selection box and reports the transform;
        // the history then records it without running it again.
        command->redo();
        CommandManager::instance()->add(command);
    });
}
