// An identical Gerber file imported again gives its source back the
// sublayers the user deleted, placed as the remaining layers are, and
// refuses whenever the remaining layers do not say that for certain.

#include "tests/pcb/PcbProjectFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using Outcome = PCBSourceService::SublayerRestoreOutcome;

// Compared with assertions of equality, so a reworded message in the service must be matched here
// character for character.
const char* const kPlacement =
    "The placement of the existing Gerber layers could not be determined.";

// Each test starts from one imported source with two sublayers, basic first and pad second. Tests
// index the layers and their records by that order.
class PcbSublayerRestore : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        path = copyOf("board-top.gtl", "board-top.gtl");
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, {path}, nullptr));
        ASSERT_EQ(pcb().sources.size(), 1);
        basic = layerNamed(top->getGraphics().value(0)->getName());
        pad = top->getGraphics().value(1);
        ASSERT_TRUE(basic && pad);
        ASSERT_EQ(PCBSourceService::importedLayerRole(basic->getName()), "basic");
        ASSERT_EQ(PCBSourceService::importedLayerRole(pad->getName()), "pad");
    }

    // Calls the service directly rather than through importFiles, so that the outcome, the error
    // and the changed flag can be checked apart. The flag is reset first, so a true value comes
    // from this call.
    Outcome restore(QString* error = nullptr)
    {
        changed = false;
        return PCBSourceService::restoreMissingGerberSublayers(project(), path, pcb().sources[0],
                                                               &pcbScene, error, changed);
    }
    void place(Graphics* layer, const glm::mat4& world)
    {
        Mesh* mesh = meshOf(layer);
        mesh->setTransform(world, true);
        PCBSourceService::syncMeshHierarchy(mesh);
    }

    QString path;
    // Whatever a test needs from a layer it deletes, such as the matrix or mesh id, is read before
    // deleteLayer; the pointer is not used afterwards. SetUp assigns both pointers anew.
    Graphics* basic = nullptr;
    Graphics* pad = nullptr;
    bool changed = false;
};

// GLM multiplies on the right, so a point is scaled first, then rotated, then translated: (1, 0,
// 0) becomes (1.5, 0, 0), then about (1.299, 0.75, 0), then (13.799, -2.25, 0).
glm::mat4 moved()
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(12.5f, -3.0f, 0.0f));
    m = glm::rotate(m, glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, glm::vec3(1.5f, 1.5f, 1.0f));
}

} // namespace

TEST_F(PcbSublayerRestore, TheLostPadLayerComesBackInPlace)
{
    // Both layers get the same placement, so the one that remains tells where the lost one was;
    // the pad's own matrix is saved as the expected result.
    place(basic, moved());
    place(pad, moved());
    const glm::mat4 padWorld = meshOf(pad)->worldMatrix;
    const QColor colour = basic->getColor();
    const QString oldUuid = QString::fromStdString(basic->getMeshesUuidList().front());
    deleteLayer(pad);

    QStringList messages;
    EXPECT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, {path}, &messages));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].contains("Restored missing Gerber sublayers (existing layers were kept):"));
    ASSERT_EQ(top->getGraphics().size(), 2);
    Graphics* back = top->getGraphics().at(1);
    EXPECT_EQ(back->getName(), "board-top.gtl--pad");
    EXPECT_EQ(back->getColor(), colour);
    EXPECT_TRUE(back->getShowState());
    EXPECT_FALSE(back->getActiveState());
    Mesh* mesh = meshOf(back);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(scene()->getCoordinateBelongTo(mesh), scene()->getCoordinateBelongTo(meshOf(basic)));
    // GLM indexes a matrix by column, then row. The tolerance leaves room for float rounding.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(mesh->worldMatrix[c][r], padWorld[c][r], 1e-4) << c << r;

    const PCBSourceRecord& s = pcb().sources[0];
    ASSERT_EQ(s.importedLayers.size(), 2);
    EXPECT_EQ(s.importedLayers[0].role, "basic");
    EXPECT_EQ(s.importedLayers[1].role, "pad");
    EXPECT_EQ(s.importedLayers[1].objectReference.graphicsId, back->getId());
    EXPECT_EQ(s.importedLayers[1].objectReference.meshUuids.size(), 1);
    // The basic mesh keeps its id from before the import, which shows that only the pad was added
    // and the existing layer was not replaced.
    EXPECT_EQ(s.objectReference.meshUuids,
              QStringList({oldUuid, QString::fromStdString(mesh->uuid)}));
}

TEST_F(PcbSublayerRestore, NothingMissingChangesNothing)
{
    // A copy, not a reference, because restore receives the record itself and could alter it.
    const PCBSourceRecord before = pcb().sources[0];
    EXPECT_EQ(restore(), Outcome::NothingRestored);
    EXPECT_FALSE(changed);
    EXPECT_EQ(pcb().sources[0], before);
    EXPECT_EQ(top->getGraphics().size(), 2);
}

TEST_F(PcbSublayerRestore, RefusalsLeaveTheProjectAsItWas)
{
    struct Case
    {
        const char* name;
        // Runs after the loop's SetUp. The lambdas capture this, so they see the basic and pad of
        // the current project, not those from when the table was built.
        std::function<void()> spoil;
        const char* error;
    };
    const Case cases[] = {
        {"determinant 0",
         [this] {
             // A zero scale flattens every axis, so the matrix has no inverse and the placement
             // cannot be worked back from it.
             place(basic, glm::scale(glm::mat4(1.0f), glm::vec3(0.0f)));
             deleteLayer(pad);
         },
         kPlacement},
        {"regrouped",
         [this] {
             // The basic layer ends up holding two meshes, its own and the deleted pad's id, so it
             // no longer matches a single sublayer.
             std::vector<std::string> uuids = basic->getMeshesUuidList();
             uuids.push_back(pad->getMeshesUuidList().front());
             deleteLayer(pad);
             basic->setMeshesUuidList(uuids);
         },
         "The existing Gerber layers have been regrouped; automatic restoration is "
         "unavailable."},
        {"changed file",
         [this] {
             deleteLayer(pad);
             QFile file(path);
             // G04 starts a Gerber comment, so the drawing is unchanged and only the file's
             // content differs. The QFile closes at the end of the lambda, which flushes the line
             // before restore reads the file.
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("G04 edited*\n");
         },
         "The source file is unreadable or has changed since import; missing layers were not "
         "restored."},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh project. The framework's own SetUp precedes the first TearDown
        // here, and its final TearDown matches the last SetUp.
        TearDown();
        SetUp();
        c.spoil();
        // Taken after the spoiling, so the comparisons below show only what restore itself
        // changed.
        const PCBSourceRecord before = pcb().sources[0];
        const QStringList names = layerNames(top);
        QString error;
        EXPECT_EQ(restore(&error), Outcome::Refused) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_FALSE(changed) << c.name;
        EXPECT_EQ(pcb().sources[0], before) << c.name;
        EXPECT_EQ(layerNames(top), names) << c.name;
    }
}

// With no roles recorded the remaining layers all vouch for the placement:
// two that disagree by more than 1e-6 refuse, by 1e-7 they agree.
TEST_F(PcbSublayerRestore, PlacementsAgreeWithinOneMillionth)
{
    for (const float offset : {1e-7f, 1e-5f}) {
        TearDown();
        SetUp();
        pcb().sources[0].importedLayers.clear();
        place(pad, glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0.0f, 0.0f)));
        QString error;
        const Outcome outcome = restore(&error);
        if (offset < 1e-6f) {
            // No layer was missing, yet the cleared role records are filled in again: the outcome
            // speaks of layers, while changed also covers the record.
            EXPECT_EQ(outcome, Outcome::NothingRestored);
            EXPECT_TRUE(changed);
            ASSERT_EQ(pcb().sources[0].importedLayers.size(), 2);
            EXPECT_EQ(pcb().sources[0].importedLayers[0].role, "basic");
        } else {
            EXPECT_EQ(outcome, Outcome::Refused);
            EXPECT_EQ(error, kPlacement);
        }
    }
}

TEST_F(PcbSublayerRestore, ARolelessParseAndADrillSourceAreNotRestored)
{
    // The format has six decimals in millimetres, so X1000000Y1000000 flashes one 0.8 mm hole at
    // (1, 1).
    const QString drillGerber =
        write("plated.gbr", "%TF.FileFunction,Plated,1,2,PTH,Drill*%\n%FSLAX46Y46*%\n%MOMM*%\n"
                            "%ADD10C,0.800000*%\nD10*\nX1000000Y1000000D03*\nM02*\n");
    QStringList messages;
    ASSERT_TRUE(
        PCBSourceService::importFiles(projectRecord(), &pcbScene, {drillGerber}, &messages));
    ASSERT_EQ(pcb().sources.size(), 2);
    // Its layers are hole groups without a role; a Gerber source's parse
    // like it cannot be matched to layers.
    pcb().sources[1].strSourceKind = "Gerber";
    EXPECT_FALSE(
        PCBSourceService::importFiles(projectRecord(), &pcbScene, {drillGerber}, &messages));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("plated.gbr: The Gerber sublayers could not be identified "
                                     "safely; no layers were restored."))
        << messages.value(0).toStdString();

    const QString drill = copyOf("board.drl", "board.drl");
    ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, {drill}, &messages));
    // Taken only after the import, since appending to sources can move its elements and leave an
    // earlier reference dangling.
    PCBSourceRecord& excellon = pcb().sources.last();
    ASSERT_EQ(excellon.strSourceKind, "Excellon");
    bool flag = false;
    // An Excellon source is passed over without a refusal, unlike the relabelled Gerber source
    // above.
    EXPECT_EQ(PCBSourceService::restoreMissingGerberSublayers(project(), drill, excellon, &pcbScene,
                                                              nullptr, flag),
              Outcome::NothingRestored);
    EXPECT_FALSE(flag);
}
