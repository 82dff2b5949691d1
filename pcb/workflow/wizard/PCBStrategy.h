#pragma once
// The strategy of PCB projects. It fills the Design page's scheme stack with
// the wizard's pages (layer mapping, Top and Bottom alignment, Top, Bottom
// and drill strategy), gives a new board project its default stock, and
// takes part in the page's generation run through the hooks only it
// overrides, handing every piece of toolpath work to its generation. It is
// made over the project whose board it sets up, which the pages it adds
// are handed in turn.

#include "pcb/model/PCBEnums.h"
#include "project/ProjectRecord.h"
#include "schemes/core/SchemeStrategy.h"

#include <memory>

class PCBToolpathGeneration;

class PCBStrategy : public SchemeStrategy
{
public:
    explicit PCBStrategy(ProjectRecord project);
    ~PCBStrategy() override;

    void initSchemeUI(ISchemeContext* context) override;
    void onSelectScheme(ISchemeContext* context, QList<QString> files) override;
    QList<Paths*> convertSchemeToPaths(ISchemeContext* context) override;
    SchemeType schemeType() const override { return SchemeType::PCB; }
    bool prepareToolpathGeneration(ISchemeContext* context, SchemeScenePort* scene) override;
    bool managesCoordinatePathStorage() const override { return true; }
    bool activateToolpathGenerationContext(Paths* path, SchemeScenePort* scene) override;
    bool commitToolpathGeneration(QList<Paths*>& paths, SchemeScenePort* scene) override;
    void restoreToolpathGenerationContext(ISchemeContext* context, SchemeScenePort* scene) override;
    QString toolpathContextRefusal() const override { return contextRefusal; }

    // The execution side and layer type the failed operation was made for.
    bool findToolpathFailureOrigin(const Paths* path, PCBExecutionSide& side,
                                   PCBLayerType& layer) const;

    // The six wizard pages, in their fixed order, into the scheme stack.
    static void addPCBWizardPages(ISchemeContext* context, const ProjectRecord& record);

protected:
    // Tests hand in a generation of their own, or none.
    PCBStrategy(ProjectRecord project, std::unique_ptr<PCBToolpathGeneration> generation);

private:
    ProjectRecord project;
    std::unique_ptr<PCBToolpathGeneration> generation;
    // The port the run prepared the generation with: the operations are
    // built from its scene's meshes.
    SchemeScenePort* runScene = nullptr;
    QString contextRefusal;
};
