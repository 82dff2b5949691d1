// Next on the setup page of a 3D model scheme brings the page row in line
// with the holes the visible models offer: five pages while they have
// holes to pick, three once the holes' layer is hidden, the pages that fit
// kept with their cards and the others deleted.
#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Graphics.h"
#include "schemes/core/SchemeConversionServices.h"
#include "ui/schemes/SchemeStepWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace machiningpage {
namespace {

class SchemeHolePagesOnPage : public MachiningPageTest
{
protected:
    void SetUp() override
    {
        MachiningPageTest::SetUp();
        project().emSchemeType = SchemeType::CNC3D;
        project().bCurSchemeWidget = true;
        plate = addLayer(work->rectangle(0, 0, 40, 40)->uuid);
        const std::string holeMesh = work->rectangle(5, 5, 4, 4)->uuid;
        holes = addLayer(holeMesh);

        // The hole test and its filter over the layers' meshes: only the
        // hole mesh has holes, and all its faces stay pickable.
        SchemeConversionServices s;
        s.hasTopViewSelectableHole = [holeMesh](const std::vector<std::string>& ids) {
            return std::find(ids.begin(), ids.end(), holeMesh) != ids.end();
        };
        s.topViewSelectableHoles = [](const StepFaceSelectionMap& map,
                                      const std::vector<std::string>&) { return map; };
        s.displayUnits = [](const StepFaceSelectionMap& map, bool) {
            return static_cast<int32_t>(map.size());
        };
        SchemeConversionServices::set(s);

        Thread3DSchemeItemInfo thread;
        thread.lstSelectMashID = {holeMesh};
        thread.stepmesh_face_selection_map = {{holeMesh, {1}}};
        project().SchemeInfo3DCNC.lstThread3DScheme = {thread};
        pages = page->findChild<QStackedWidget*>("stackedWidgetScheme");
    }

    void TearDown() override
    {
        SchemeConversionServices::set({});
        project().SchemeInfo3DCNC = SchemeInfo3DCNC();
        MachiningPageTest::TearDown();
    }

    Graphics* addLayer(const std::string& mesh)
    {
        auto* layer = new Graphics();
        layer->setType(GraphicsType(3));
        layer->setMeshesUuidList({mesh});
        layer->setShowState(true);
        project().lst3DModels.append(layer);
        return layer;
    }

    void nextFromSetup()
    {
        pages->setCurrentIndex(0);
        ProjectManager::getInstance().setIsProjectChanged(false);
        page->findChild<QPushButton*>("btnTxtMainNext")->click();
    }

    SchemeStepWidget* step(int index) const
    {
        return qobject_cast<SchemeStepWidget*>(pages->widget(index));
    }

    // "type finishing" of pages 1 and up.
    QStringList row() const
    {
        QStringList list;
        for (int i = 1; i < pages->count(); ++i) {
            const SchemeStepWidget* page = step(i);
            list << (page ? QStringLiteral("%1 %2")
                                .arg(static_cast<int>(page->config().pathType))
                                .arg(page->config().finishing)
                          : QStringLiteral("other"));
        }
        return list;
    }

    Graphics* plate = nullptr; // owned by the project
    Graphics* holes = nullptr;
    QStackedWidget* pages = nullptr;
};

TEST_F(SchemeHolePagesOnPage, NextMatchesThePagesToTheVisibleHoles)
{
    nextFromSetup();
    EXPECT_EQ(row(), QStringList({"12 0", "10 0", "7 0", "7 1", "8 0"}));
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    EXPECT_EQ(step(1)->schemeItems().size(), 1) << "the hole pages reload their trimmed items";
    EXPECT_TRUE(step(2)->schemeItems().isEmpty());
    ASSERT_EQ(project().SchemeInfo3DCNC.lstThread3DScheme.size(), 1);
    EXPECT_EQ(project().SchemeInfo3DCNC.lstThread3DScheme[0].nSelectObjCount, 1);

    // Again with nothing changed: the same pages in place.
    const QPointer<SchemeStepWidget> thread = step(1);
    const QPointer<SchemeStepWidget> drill = step(2);
    const std::vector<SchemeStepWidget*> kept{step(3), step(4), step(5)};
    project().SchemeInfo3DCNC.lstRoughPocket3DScheme = {Pocket3DSchemeItemInfo()};
    kept[0]->updateUIFromPrj();
    project().SchemeInfo3DCNC.lstRoughPocket3DScheme.clear();
    nextFromSetup();
    EXPECT_EQ(step(1), thread.data());
    EXPECT_EQ(step(5), kept[2]);
    EXPECT_EQ(project().SchemeInfo3DCNC.lstRoughPocket3DScheme.size(), 1)
        << "every page stored its cards first";

    // The holes' layer hidden: the last three pages, the same widgets.
    holes->setShowState(false);
    nextFromSetup();
    EXPECT_EQ(row(), QStringList({"7 0", "7 1", "8 0"}));
    EXPECT_EQ((std::vector<SchemeStepWidget*>{step(1), step(2), step(3)}), kept);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_TRUE(project().SchemeInfo3DCNC.lstThread3DScheme.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(thread.isNull());
    EXPECT_TRUE(drill.isNull());

    // Shown again: the hole pages come back new, before the kept ones.
    holes->setShowState(true);
    nextFromSetup();
    EXPECT_EQ(row(), QStringList({"12 0", "10 0", "7 0", "7 1", "8 0"}));
    EXPECT_EQ((std::vector<SchemeStepWidget*>{step(3), step(4), step(5)}), kept);
}

} // namespace
} // namespace machiningpage
