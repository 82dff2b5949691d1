// The laser scheme: the pages its files call for, and its items turned
// into laser operations over the real item records and operation classes.

#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "schemes/core/LaserStrategy.h"
#include "tests/schemes/core/RecordingSchemeContext.h"
#include "tests/schemes/core/ThrowingTranslator.h"
#include "ui/schemes/SchemeStrategyFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Runs one LaserStrategy against the laser scheme held by the project singleton. A test fills that
// shared record, then checks either the calls logged by a RecordingSchemeContext or the operations
// that the conversion leaves in paths. The singleton outlives each test, so the record is saved
// and emptied in SetUp and put back in TearDown; without that pair, items from one test would turn
// up as extra operations in the next.
class SchemeConvertLaser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy has to come before the reset, because scheme() refers to the live record and a
        // later copy would only store the emptied one.
        saved = scheme();
        scheme() = SchemeInfo2DLaser();
    }
    void TearDown() override
    {
        // The fixture owns the converted operations. qDeleteAll frees the objects but leaves their
        // pointers in the list, which is not read again after this.
        qDeleteAll(paths);
        scheme() = saved;
    }
    // Returns a reference into the singleton, so assigning through it changes what the strategy
    // converts without handing the strategy anything.
    static SchemeInfo2DLaser& scheme()
    {
        return ProjectManager::getInstance().getProjectInfo().SchemeInfo2DLaser;
    }

    LaserStrategy strategy;
    QList<Paths*> paths;
    SchemeInfo2DLaser saved;
};

} // namespace

TEST_F(SchemeConvertLaser, TheFactoryMakesIt)
{
    ProjectInfo unused;
    const std::unique_ptr<SchemeStrategy> made(
        SchemeStrategyFactory::createStrategy(SchemeType::Laser, ProjectRecord(unused, {})));
    // The cast gives null for another strategy class and for an empty pointer alike, so this line
    // covers both.
    EXPECT_TRUE(dynamic_cast<LaserStrategy*>(made.get()));
    EXPECT_EQ(made->schemeType(), SchemeType::Laser);
}

TEST_F(SchemeConvertLaser, TheFilesChooseThePages)
{
    struct Case
    {
        QList<QString> files;
        QStringList pages;
    };
    const QStringList vectorOnly{"page 4"};
    const QStringList imageOnly{"page 3"};
    const QStringList both{"page 4", "page 3"};
    // Only vector suffixes give the vector page alone and only picture suffixes the image page
    // alone, in upper or lower case. A mix, a suffix of neither kind such as tif, a name without a
    // suffix or an empty list gives both, the vector page first.
    const std::vector<Case> cases{
        {{"/home/u/A.SVG"}, vectorOnly},
        {{"a.dxf", "b.svg"}, vectorOnly},
        {{"a.dxf", "b.png"}, both},
        {{"a.jpeg", "b.JPG", "c.bmp"}, imageOnly},
        {{"a.tif"}, both},
        {{}, both},
        {{"a.svg", "b.tif", "c.png"}, both},
        {{"svg"}, both}, // no suffix at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringList(c.files).join(',').toStdString());
        // A new context for each case keeps the call log from growing over the cases; the strategy
        // itself is reused.
        RecordingSchemeContext context;
        context.imageIds = {"img1", "img2"};
        // Both flags start opposite to the values expected below, so the checks show that
        // onSelectScheme really wrote them.
        ProjectManager::getInstance().getProjectInfo().b4DType = true;
        ProjectManager::getInstance().getProjectInfo().bCurSchemeWidget = false;
        strategy.onSelectScheme(&context, c.files);
        EXPECT_FALSE(ProjectManager::getInstance().getProjectInfo().b4DType);
        EXPECT_TRUE(ProjectManager::getInstance().getProjectInfo().bCurSchemeWidget);
        // The pictures are asked for after the import.
        EXPECT_EQ(context.calls,
                  QStringList({"editCoordinate 1 0 0",
                               "import " + QStringList(c.files).join(QLatin1Char(',')), "images"}) +
                      c.pages);
        for (const SchemeStepConfig& page : context.pages) {
            EXPECT_EQ(page.schemeType, SchemeType::Laser);
            EXPECT_FALSE(page.finishing);
            // Only the image page takes over the ids the context supplied, here two, hence the
            // count of 2. The vector page starts with nothing selected, even when it is opened
            // beside an image page.
            if (page.pathType == PathType::LaserImage) {
                EXPECT_EQ(page.initialMeshIds, context.imageIds);
                EXPECT_EQ(page.initialObjectCount, 2);
            } else {
                EXPECT_TRUE(page.initialMeshIds.empty());
                EXPECT_EQ(page.initialObjectCount, 0);
            }
        }
    }
}

TEST_F(SchemeConvertLaser, AReopenedProjectGetsBothPagesWithoutSelection)
{
    RecordingSchemeContext context;
    // An id is on offer here, so the empty selections below show that reopening does not take it,
    // unlike selecting the scheme with files.
    context.imageIds = {"img1"};
    strategy.initSchemeUI(&context);
    EXPECT_EQ(context.calls, QStringList({"page 4", "page 3"}));
    for (const SchemeStepConfig& page : context.pages)
        EXPECT_TRUE(page.initialMeshIds.empty());
}

TEST_F(SchemeConvertLaser, EveryItemBecomesOneOperationVectorsFirst)
{
    LaserVectorSchemeItemInfo vector;
    vector.speed = 1200.0;
    vector.power = 55.5;
    vector.laserMode = 1;
    vector.autoSelectObj = true;
    vector.lstSelectMashID = {"v1"};
    vector.nSelectObjCount = 1;
    vector.lstTools = {Tool()};
    vector.lstTools[0].setToolName("Flat 6"); // laser operations take no cutter
    LaserVectorSchemeItemInfo plain;
    plain.power = 10.1;
    scheme().lstLaserVectorScheme = {vector, plain};
    LaserImageSchemeItemInfo image;
    image.speed = 3000.0;
    image.power = 55.5;
    image.lstSelectMashID = {"i1", "i2"};
    image.nSelectObjCount = 2;
    scheme().lstLaserImageScheme = {image};

    // The laser conversion works from the project's record alone, so it has to manage without a
    // context.
    paths = strategy.convertSchemeToPaths(nullptr);
    ASSERT_EQ(paths.size(), 3);
    const auto* first = dynamic_cast<LaserVectorPath*>(paths[0]);
    const auto* second = dynamic_cast<LaserVectorPath*>(paths[1]);
    const auto* picture = dynamic_cast<LaserImagePath*>(paths[2]);
    // A failed cast gives null, and the checks below dereference all three pointers, so the test
    // must stop here.
    ASSERT_TRUE(first && second && picture);
    EXPECT_EQ(first->getPathName(), "Laser Vector");
    EXPECT_EQ(second->getPathName(), "Laser Vector");
    EXPECT_EQ(picture->getPathName(), "Laser Image");
    EXPECT_EQ(first->getType(), PathType::LaserVector);
    EXPECT_EQ(picture->getType(), PathType::LaserImage);
    EXPECT_EQ(first->getSpeed(), 1200.0f);
    EXPECT_EQ(first->getLaserPower(), 55.5f);
    // 10.1 has no exact binary form, so its float and double values differ and the expected value
    // is narrowed first. 1200 and 55.5 are exact in both types and need no cast.
    EXPECT_EQ(second->getLaserPower(), static_cast<float>(10.1));
    EXPECT_EQ(first->getLaserMode(), 1);
    EXPECT_EQ(picture->getSpeed(), 3000.0f);
    EXPECT_EQ(picture->getLaserpower(), 55.5f);
    EXPECT_EQ(first->getSelectedMeshesUuid(), vector.lstSelectMashID);
    EXPECT_EQ(picture->getSelectedMeshesUuid(), image.lstSelectMashID);
    EXPECT_EQ(picture->getSelectObjCount(), 2);
    // Two items of the same kind still need separate ids.
    EXPECT_NE(first->getId(), second->getId());
    EXPECT_EQ(first->getId().front(), '{');
    for (const Paths* path : paths)
        EXPECT_TRUE(path->getTools().isEmpty());

    // The index counts within the item's own list, not within the operations: the picture is
    // operation 2 but image item 0.
    const std::vector<SchemePathOrigin> expected{
        {PathType::LaserVector, false, 0},
        {PathType::LaserVector, false, 1},
        {PathType::LaserImage, false, 0},
    };
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        SchemePathOrigin origin;
        ASSERT_TRUE(strategy.findSchemePathOrigin(paths[i], origin));
        EXPECT_EQ(origin.pathType, expected[i].pathType);
        EXPECT_EQ(origin.finishing, expected[i].finishing);
        EXPECT_EQ(origin.itemIndex, expected[i].itemIndex);
    }
}

TEST_F(SchemeConvertLaser, AThrowPartWayLeavesNothingAllocated)
{
    TranslatingApplication application;
    // The vector operations come first, so a throw on the image name strikes when two operations
    // already exist. The pointer lets the test remove the translator half-way.
    auto translator = std::make_unique<ThrowingTranslator>("Laser Image");
    scheme().lstLaserVectorScheme = {LaserVectorSchemeItemInfo(), LaserVectorSchemeItemInfo()};
    scheme().lstLaserImageScheme = {LaserImageSchemeItemInfo()};
    // The vector operations made before the throw are freed (the sanitizer
    // run checks that nothing leaks).
    EXPECT_THROW(paths = strategy.convertSchemeToPaths(nullptr), std::runtime_error);
    // A throw on the right-hand side skips the assignment, so the list keeps its empty state and
    // TearDown has nothing to delete.
    EXPECT_TRUE(paths.isEmpty());
    translator.reset();
    // With the translator gone, the same strategy converts the same scheme in full, two vector
    // items and one image item, so the failed run left nothing behind that blocks it.
    paths = strategy.convertSchemeToPaths(nullptr);
    EXPECT_EQ(paths.size(), 3);
}
