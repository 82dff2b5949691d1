#pragma once
// The Design page over a headless workspace, never shown (no GL context):
// the project binding, the scheme pages, the work coordinate systems and the
// operation list, reached through the form's object names. Strategies that
// add scheme pages are installed through the strategy factory.
//
// Links: design_page, workspace_commands, toolpath_engine, import.

#include "cad/step/selection/StepFaceChooseState.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeStrategy.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/SchemeStrategyFactory.h"
#include "workspace/Interaction.h"

#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace designbinding {

// The page with its protected members reachable.
class BindingPage : public CutterPathDesignArea
{
public:
    using CutterPathDesignArea::__autoSelectSchemeModels;
    using CutterPathDesignArea::__forgetDeletedPath;
    using CutterPathDesignArea::__updateUIProjectInfo;
    using CutterPathDesignArea::CutterPathDesignArea;
};

// A strategy whose pages are the given configurations, in that order.
class PagesStrategy : public SchemeStrategy
{
public:
    PagesStrategy(SchemeType type, std::vector<SchemeStepConfig> pages)
        : SchemeStrategy(type), pages(std::move(pages))
    {
    }
    void initSchemeUI(ISchemeContext* context) override
    {
        for (const SchemeStepConfig& page : pages)
            context->addSchemePage(page);
    }

private:
    std::vector<SchemeStepConfig> pages;
};

inline SchemeStepConfig stepPage(PathType type, bool finishing = false)
{
    SchemeStepConfig config;
    config.pathType = type;
    config.finishing = finishing;
    return config;
}

class DesignBindingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetFacadeState();
        StepFaceSelection::resetStepFaceChooseStateForTest();
        workspace = std::make_unique<HeadlessWorkspace>();
        // The facade works with the test's workspace from before the page
        // is made, as with a view that drew before the page was built.
        Interaction::getInstance()->takeView(workspace.get());
        page = std::make_unique<BindingPage>(1.0f);
        rightPanel = child<QStackedWidget>("stackedWidget");
        schemePages = child<QStackedWidget>("stackedWidgetScheme");
        back = child<QPushButton>("btnBcak");
        next = child<QPushButton>("btnTxtMainNext");
        list = child<KnifePathControl>("PathListWidget");
        objects = page->findChild<ObjectDlg*>();
        menu = page->findChild<MenuListWidget*>();
        pcb = page->pcbWorkflow();
        ASSERT_TRUE(rightPanel && schemePages && back && next && list && objects && menu);
    }

    void TearDown() override
    {
        SchemeStrategyFactory::setMaker({});
        page.reset();
        workspace.reset();
        resetFacadeState();
    }

    template <typename T> T* child(const char* name) const
    {
        return page->findChild<T*>(QString::fromLatin1(name));
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }

    // Every strategy made from now on adds these pages.
    static void usePages(std::vector<SchemeStepConfig> pages)
    {
        SchemeStrategyFactory::setMaker(
            [pages](SchemeType type) -> SchemeStrategy* { return new PagesStrategy(type, pages); });
    }

    // The workspace reads every file with "good" in its name as one model
    // mesh (its uuid kept in `lastModel`) and fails the others.
    void scriptModelFiles()
    {
        workspace->loader = [this](const std::wstring& path, LoadFormat, std::string& error) {
            std::vector<Mesh*> meshes;
            if (path.find(L"good") == std::wstring::npos) {
                error = "unreadable";
                return meshes;
            }
            auto* geometry = new Geometry();
            geometry->position.data = {glm::vec3(0.0f), glm::vec3(10.0f)};
            auto* mesh = new Mesh(geometry, nullptr, MeshType::Model);
            mesh->updateBoundingBox();
            lastModel = mesh->uuid;
            meshes.push_back(mesh);
            return meshes;
        };
    }

    // A scheme step page by its position in the scheme stack.
    SchemeStepWidget* stepAt(int index) const
    {
        return qobject_cast<SchemeStepWidget*>(schemePages->widget(index));
    }

    std::unique_ptr<HeadlessWorkspace> workspace;
    std::unique_ptr<BindingPage> page;
    QStackedWidget* rightPanel = nullptr;
    QStackedWidget* schemePages = nullptr;
    QPushButton* back = nullptr;
    QPushButton* next = nullptr;
    KnifePathControl* list = nullptr;
    ObjectDlg* objects = nullptr;
    MenuListWidget* menu = nullptr;
    PCBWorkflowController* pcb = nullptr;
    std::string lastModel; // uuid of the last model mesh scriptModelFiles read
};

} // namespace designbinding
