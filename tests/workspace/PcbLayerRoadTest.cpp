// End to end on a headless workspace: a copper layer and a drill file
// written by the test are imported through the facade's board import (read
// as Gerber whatever they are called) and give their groups in the active
// coordinate system: the united copper and its pads with the areas drawn,
// the holes by size, under the ids and names the import hands back. A
// truncated drill file changes nothing and leaves the reader's error.
#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"

#include "model/Coordinates.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "workspace/Interaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

class PcbLayerRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetFacadeState();
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.lstCoordinate.insert(project.emCurMachiningAngle, new Coordinates());
    }
    void TearDown() override { resetFacadeState(); }

    std::wstring writeFile(const char* name, const std::string& text)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << text;
        return path.toStdWString();
    }
    DrawnVector<Mesh*>& system()
    {
        return workspace.mainScene->getCoordinateById(workspace.coordinateId)->children;
    }
    // The board import of one file: its groups in id order, each checked to
    // carry one consecutive id from `firstId` and the name handed back.
    std::vector<Mesh*> importLayer(const char* name, const std::string& text, int firstId)
    {
        QList<QString> names;
        const Interaction::ImportResult result =
            facadeWorkingWith(*Interaction::getInstance(), &workspace)
                .importPCBModel(QString::fromStdWString(writeFile(name, text)), firstId, names);
        std::vector<Mesh*> groups;
        EXPECT_EQ(names.size(), int(result.size()));
        for (const auto& [id, uuids] : result) {
            EXPECT_EQ(id, firstId + int(groups.size()));
            EXPECT_EQ(uuids.size(), 1u);
            if (uuids.empty())
                continue;
            Mesh* group = workspace.mainScene->getMeshById(uuids.front());
            EXPECT_NE(group, nullptr);
            if (!group)
                continue;
            EXPECT_EQ(names.value(int(groups.size())).toStdString(), group->name);
            groups.push_back(group);
        }
        return groups;
    }

    QTemporaryDir dir;
    HeadlessWorkspace workspace;
};

// The area a line mesh encloses, its segments taken as one closed ring.
double enclosedArea(const Mesh& outline)
{
    const std::vector<glm::vec3>& p = outline.geometry->position.data;
    double twice = 0.0;
    for (std::size_t k = 0; k + 1 < p.size(); k += 2)
        twice += double(p[k].x) * p[k + 1].y - double(p[k + 1].x) * p[k].y;
    return std::fabs(twice / 2.0);
}

const char* const kCopper = "%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,0.5*%\n%ADD11R,2X2*%\n"
                            "D10*\nX0Y0D02*\nX100000Y0D01*\n"
                            "D11*\nX0Y0D03*\nX100000Y0D03*\nM02*\n";
const char* const kDrill = "M48\nMETRIC,TZ\nT1C0.800\nT2C1.000\n%\nT1\nX000000Y005000\n"
                           "X010000Y005000\nT2\nX005000Y005000\nM30\n";

TEST_F(PcbLayerRoad, CopperAndDrillLayersBecomeTheirGroups)
{
    const std::vector<Mesh*> copper = importLayer("top.art", kCopper, 7);
    ASSERT_EQ(copper.size(), 2u) << Interaction::getInstance()->view().openError();
    EXPECT_EQ(copper[0]->name, "basic");
    EXPECT_EQ(copper[1]->name, "pad");
    for (Mesh* group : copper) {
        EXPECT_EQ(group->kind, MeshType::ModelLayer);
        EXPECT_EQ(group->parent, static_cast<Mesh*>(workspace.mainScene->getCoordinateById(
                                     workspace.coordinateId)));
    }
    // Two 2 x 2 pads joined by a 0.5 wide track: 8 of pads and 8 x 0.5 of
    // track between them, as one outline.
    ASSERT_EQ(copper[0]->children.size(), 1u);
    EXPECT_NEAR(enclosedArea(*copper[0]->children[0]), 12.0, 0.05);
    ASSERT_EQ(copper[1]->children.size(), 2u);
    for (Mesh* pad : copper[1]->children)
        EXPECT_NEAR(enclosedArea(*pad), 4.0, 1e-3);

    const std::vector<Mesh*> holes = importLayer("holes.drl", kDrill, 9);
    ASSERT_EQ(holes.size(), 2u) << Interaction::getInstance()->view().openError();
    EXPECT_EQ(holes[0]->name, "0.800 mm");
    EXPECT_EQ(holes[1]->name, "1.000 mm");
    EXPECT_EQ(holes[0]->children.size(), 2u);
    EXPECT_EQ(holes[1]->children.size(), 1u);
    const glm::AABB hole = holes[1]->children[0]->getWorldBounds();
    EXPECT_NEAR(hole.getCenter().x, 5.0f, 1e-3f);
    EXPECT_NEAR(hole.max.x - hole.min.x, 1.0f, 0.01f);
    EXPECT_EQ(system().size(), 4u);
}

TEST_F(PcbLayerRoad, TruncatedDrillFileChangesNothing)
{
    const std::string drill = kDrill;
    const std::string cut = drill.substr(0, drill.find("T2C") + 2);
    const std::size_t before = system().size();
    EXPECT_TRUE(importLayer("holes.drl", cut, 1).empty());
    EXPECT_EQ(Interaction::getInstance()->view().openError(), "invalid drill");
    EXPECT_EQ(system().size(), before);
    EXPECT_TRUE(workspace.files.loadedMeshes.empty());
}

} // namespace
