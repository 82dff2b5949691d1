// The quick settings on an operation card: which panels each kind shows and
// what they add to the card's height, loading that never changes the
// operation, and the fields, lists and switches that write into it only
// when the user changed a value (state 0, project changed).
#include "ui/operations/list/KnifePathDragWdg.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/Tab.h"
#include "model/Thread2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "schemes/core/SchemeStrategy.h"
#include "tests/ui/operations/panels/PanelTestKit.h"
#include "widgets/CusComboBox.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace panelkit;

const std::vector<std::string> kPanels = {"wgtVToolPath",   "wgtDepth",     "wgtLaserImage",
                                          "wgtLaserVector", "wgtChamfer2D", "wgtThread2D",
                                          "wgtRelief3D",    "wgtPocket3D",  "wgtContour2D",
                                          "wgtContour3D",   "wgtChamfer3D", "wgtRotationRelief"};

QByteArray jsonOf(const Paths& path)
{
    return QJsonDocument(path.toJson()).toJson(QJsonDocument::Compact);
}

// A number as the user types it in the current locale (no grouping).
QString typed(double value, int decimals = 3)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QImage stateIcon(const QPushButton* button)
{
    return button->icon().pixmap(16, 16).toImage();
}

QImage iconOf(const char* file)
{
    return QIcon(QString::fromLatin1(file)).pixmap(16, 16).toImage();
}

class CardQuickSettings : public testing::Test
{
protected:
    CardQuickSettings()
    {
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        manager.resetProjectInfo();
        card.resize(318, 600);
        showSettled(&card);
    }
    ~CardQuickSettings() override
    {
        manager.resetProjectInfo();
        manager.setIsProjectChanged(false);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    // Loads a generated operation, the project unchanged.
    Paths* load(PathType kind, const std::function<void(Paths&)>& prepare = {})
    {
        owned.push_back(operation(kind));
        Paths* path = owned.back().get();
        // A chosen cutter, as a card loaded from a project holds: one left
        // at "None" never shows a tick.
        if (path->getTools().isEmpty())
            path->appendTool(new Tool);
        for (Tool* tool : path->getTools())
            tool->setToolName(QStringLiteral("Flat 3.175"));
        if (prepare)
            prepare(*path);
        path->setPathState(PathState(1));
        card.setPathInfo(path);
        QCoreApplication::processEvents();
        manager.setIsProjectChanged(false);
        return path;
    }
    template <typename T> T* find(const char* name) const { return child<T>(&card, name); }
    QWidget* panel(const std::string& name) const { return find<QWidget>(name.c_str()); }
    bool untouched(const Paths* path) const
    {
        return path->getPathState() == PathState(1) && !manager.getIsProjectChanged();
    }
    bool changed(const Paths* path) const
    {
        return path->getPathState() == PathState(0) && manager.getIsProjectChanged();
    }
    void again(const Paths* path)
    {
        const_cast<Paths*>(path)->setPathState(PathState(1));
        manager.setIsProjectChanged(false);
    }
    void typeInField(const char* name, double value) { typeInto(field(&card, name), typed(value)); }

    QTemporaryDir config;
    QByteArray previousConfig;
    ProjectManager& manager = ProjectManager::getInstance();
    std::vector<std::unique_ptr<Paths>> owned;
    KnifePathDragWdg card;
};

TEST_F(CardQuickSettings, EachKindShowsItsPanelsAndTheCardGrowsByThem)
{
    struct Case
    {
        int kind;
        std::vector<std::string> shown;
        int added; // panel heights and one spacing (8) each
    };
    const Case cases[] = {
        {0, {"wgtDepth"}, 78},
        {1, {"wgtDepth", "wgtContour2D"}, 78 + 68},
        {2, {"wgtDepth"}, 78},
        {3, {"wgtLaserImage"}, 78},
        {4, {"wgtLaserVector"}, 118},
        {5, {}, 0},
        {6, {"wgtRelief3D"}, 68},
        {7, {"wgtPocket3D"}, 108},
        {8, {"wgtContour3D"}, 96},
        {9, {"wgtDepth", "wgtThread2D"}, 78 + 28},
        {10, {}, 0},
        {11, {"wgtRotationRelief"}, 138},
        {12, {}, 0},
        {13, {"wgtDepth", "wgtChamfer2D"}, 78 + 28},
        {14, {"wgtChamfer3D"}, 78},
        {15, {}, 0},
        {16, {"wgtVToolPath"}, 40},
        {17, {}, 0},
    };
    load(static_cast<PathType>(5));
    const int bare = card.height();
    for (const Case& c : cases) {
        load(static_cast<PathType>(c.kind));
        for (const std::string& name : kPanels) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
            // A panel no loaded kind has shown yet is not made at all.
            const QWidget* shown = panel(name);
            EXPECT_EQ(shown && !shown->isHidden(), expected) << c.kind << " " << name;
        }
        EXPECT_EQ(card.height() - bare, c.added) << c.kind;
        EXPECT_EQ(card.height(), find<QWidget>("widget_body")->height() + 38) << c.kind;
    }
}

// Each operation is loaded over one of its kind with other values, so that
// the lists and switches the loading sets run their handlers.
TEST_F(CardQuickSettings, LoadingNeverChangesTheOperationNorMarksTheProject)
{
    const std::map<int, std::function<void(Paths&)>> unusual = {
        {0, [](Paths& p) { p.getDepth()->setStartDepth(1.2345); }},
        {1,
         [](Paths& p) {
             auto& c = dynamic_cast<Contour2DPath&>(p);
             Tab tab;
             tab.setSupportTabs(SupportTabs(1));
             tab.setTabsWidth(9);
             c.setTab(tab);
             c.setContourPosition(ContourPosition(2));
         }},
        {4,
         [](Paths& p) {
             auto& l = dynamic_cast<LaserVectorPath&>(p);
             l.setLaserMode(OutMode(2));
             l.setSpeed(1234.56f);
             l.setLaserPower(33.3f);
         }},
        {6,
         [](Paths& p) {
             auto& r = dynamic_cast<Relief3DPath&>(p);
             r.setListFinishing({false, true});
             r.setMachiningAllowance({0.25, 0.5});
         }},
        {7,
         [](Paths& p) {
             auto& r = dynamic_cast<Pocket3DPath&>(p);
             r.setFinshingList({false});
             r.setAxialAllowanceList({0.3f});
             r.setRadialAllowanceList({});
         }},
        {8,
         [](Paths& p) {
             auto& c = dynamic_cast<Contour3DPath&>(p);
             c.isShowStrategy2 = true;
             c.setContourPosition(ContourPosition(1));
         }},
        {9, [](Paths& p) { dynamic_cast<Thread2DPath&>(p).inSide = false; }},
        {11,
         [](Paths& p) {
             auto& r = dynamic_cast<RotationReliefPath&>(p);
             r.setDirection(1);
             r.setHaveTailTop(true);
             r.setListFinishing({false});
         }},
        {13,
         [](Paths& p) { dynamic_cast<Chamfer2DPath&>(p).setContourPosition(ContourPosition(1)); }},
        {14,
         [](Paths& p) {
             dynamic_cast<Chamfer3DPath&>(p).setContourPosition(ContourPosition(1));
             p.getDepth()->setEndDepth(987654321.0);
         }},
        {16, [](Paths& p) { p.getDepth()->setStartDepth(-2.5); }},
    };
    for (const auto& entry : unusual) {
        const auto kind = static_cast<PathType>(entry.first);
        Paths* plain = load(kind);
        const QByteArray plainJson = jsonOf(*plain);
        Paths* odd = load(kind, entry.second);
        const QByteArray oddJson = jsonOf(*odd);
        card.setPathInfo(plain);
        card.setPathInfo(odd);
        EXPECT_EQ(jsonOf(*plain), plainJson) << entry.first;
        EXPECT_EQ(jsonOf(*odd), oddJson) << entry.first;
        EXPECT_TRUE(untouched(plain)) << entry.first;
        EXPECT_TRUE(untouched(odd)) << entry.first;
    }
}

TEST_F(CardQuickSettings, SameDepthChangesNothingAndAThousandthMoreResetsTheState)
{
    Paths* path =
        load(static_cast<PathType>(0), [](Paths& p) { p.getDepth()->setStartDepth(1.5); });
    auto* generate = find<QPushButton>("btnApplyPath");
    const QImage success = stateIcon(generate);
    EXPECT_EQ(success, iconOf(":/images/ToolPath/PathStateSuccess.svg"));

    typeInField("dspbStartDepth", 1.5);
    EXPECT_TRUE(untouched(path));
    EXPECT_EQ(stateIcon(generate), success);

    typeInField("dspbStartDepth", 1.501);
    EXPECT_DOUBLE_EQ(path->getDepth()->getStartDepth(), 1.501);
    EXPECT_TRUE(changed(path));
    EXPECT_EQ(stateIcon(generate), iconOf(":/images/ToolPath/PathStateNone.svg"));

    again(path);
    typeInField("dspbEndDepth", 4.25);
    EXPECT_DOUBLE_EQ(path->getDepth()->getEndDepth(), 4.25);
    EXPECT_TRUE(changed(path));

    // The V-tool's own start field writes the same depth record.
    Paths* vtool = load(static_cast<PathType>(16));
    typeInField("dspbStartDepthVToolPath", -0.75);
    EXPECT_DOUBLE_EQ(vtool->getDepth()->getStartDepth(), -0.75);
    EXPECT_TRUE(changed(vtool));
}

// The checked fields of the dialogs: a value out of range is kept and
// reported, never stored; the machine's Z travel shows on End Depth for
// what the operation holds.
TEST_F(CardQuickSettings, DepthFieldsAreCheckedAndShowTheMachinesZTravel)
{
    manager.getProjectInfo().machine.range_z = 60;
    Paths* path = load(static_cast<PathType>(0), [](Paths& p) {
        SafePosition safe = p.getSafePosition();
        safe.setSafeZ(15);
        p.setSafePosition(safe);
        p.getDepth()->setEndDepth(3);
    });
    UnitDoubleSpinBox* end = field(&card, "dspbEndDepth");
    EXPECT_TRUE(end->rangeError().isEmpty());

    typeInField("dspbEndDepth", 12000);
    EXPECT_EQ(path->getDepth()->getEndDepth(), 3.0);
    EXPECT_TRUE(untouched(path));
    EXPECT_EQ(end->rangeError(), "End Depth: enter a value from -9999.000 to 9999.000.");

    typeInField("dspbEndDepth", 50);
    EXPECT_EQ(path->getDepth()->getEndDepth(), 50.0);
    EXPECT_TRUE(changed(path));
    EXPECT_TRUE(end->rangeError().contains("60.000 mm")) << end->rangeError().toStdString();

    typeInField("dspbEndDepth", 40);
    EXPECT_TRUE(end->rangeError().isEmpty()) << end->rangeError().toStdString();
}

TEST_F(CardQuickSettings, ChamfersLabelTheEndDepthChamferDepth)
{
    load(static_cast<PathType>(13));
    auto* label = find<QLabel>("label_3");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Chamfer Depth");
    EXPECT_FALSE(panel("wgtDepth")->isHidden());
    load(static_cast<PathType>(0));
    EXPECT_EQ(label->text(), "End Depth");

    // The 3D chamfer edits its end depth in its own panel, in place.
    Paths* chamfer =
        load(static_cast<PathType>(14), [](Paths& p) { p.getDepth()->setEndDepth(0.5); });
    EXPECT_EQ(label->text(), "Chamfer Depth");
    EXPECT_TRUE(panel("wgtDepth")->isHidden());
    const Depth* record = chamfer->getDepth();
    typeInField("chamfer3DDepth", 0.8);
    EXPECT_EQ(chamfer->getDepth(), record);
    EXPECT_DOUBLE_EQ(record->getEndDepth(), 0.8);
    EXPECT_TRUE(changed(chamfer));
}

TEST_F(CardQuickSettings, MultipleDepthsLeavesOneFinishingEntry)
{
    struct Case
    {
        int kind;
        const char* box;
        std::function<void(Paths&, QList<bool>)> set;
        std::function<QList<bool>(Paths&)> get;
    };
    const Case cases[] = {
        {6, "chkSwitch_Relief3DStepDown",
         [](Paths& p, QList<bool> l) { dynamic_cast<Relief3DPath&>(p).setListFinishing(l); },
         [](Paths& p) { return dynamic_cast<Relief3DPath&>(p).getListFinishing(); }},
        {7, "chkSwitch_Pocket3DStepDown",
         [](Paths& p, QList<bool> l) { dynamic_cast<Pocket3DPath&>(p).setFinshingList(l); },
         [](Paths& p) { return dynamic_cast<Pocket3DPath&>(p).getFinshingList(); }},
        {11, "chkSwitch_rotationReliefStepdown",
         [](Paths& p, QList<bool> l) { dynamic_cast<RotationReliefPath&>(p).setListFinishing(l); },
         [](Paths& p) { return dynamic_cast<RotationReliefPath&>(p).getListFinishing(); }},
    };
    for (const Case& c : cases) {
        Paths* path = load(static_cast<PathType>(c.kind), [&c](Paths& p) {
            c.set(p, {true, true, true});
        });
        auto* box = find<QCheckBox>(c.box);
        EXPECT_FALSE(box->isChecked()) << c.kind;
        click(box);
        EXPECT_EQ(c.get(*path), QList<bool>{false}) << c.kind;
        EXPECT_TRUE(changed(path)) << c.kind;
        again(path);
        click(box);
        EXPECT_EQ(c.get(*path), QList<bool>{true}) << c.kind;
        EXPECT_TRUE(changed(path)) << c.kind;
    }
}

// Floats are compared as they would be stored: the same text again finds
// no difference.
TEST_F(CardQuickSettings, FloatValuesAreStoredNarrowedAsOneEntry)
{
    Paths* pocket = load(static_cast<PathType>(7), [](Paths& p) {
        dynamic_cast<Pocket3DPath&>(p).setAxialAllowanceList({0.5f, 0.7f});
    });
    auto& pocket3D = dynamic_cast<Pocket3DPath&>(*pocket);
    typeInField("pocket3D_machin_allowance", 0.1);
    EXPECT_EQ(pocket3D.getAxialAllowanceList(), QList<float>{0.1f});
    EXPECT_TRUE(changed(pocket));
    again(pocket);
    typeInField("pocket3D_machin_allowance", 0.1);
    EXPECT_TRUE(untouched(pocket));
    typeInField("pocket3D_sideAllowance", 0.2);
    EXPECT_EQ(pocket3D.getRadialAllowanceList(), QList<float>{0.2f});

    Paths* laser = load(static_cast<PathType>(3));
    auto& image = dynamic_cast<LaserImagePath&>(*laser);
    typeInto(field(&card, "laserImagePower"), typed(33.33, 2));
    EXPECT_EQ(image.getLaserpower(), 33.33f);
    EXPECT_TRUE(changed(laser));
    again(laser);
    typeInto(field(&card, "laserImagePower"), typed(33.33, 2));
    EXPECT_TRUE(untouched(laser));
    EXPECT_EQ(field(&card, "laserImageSpeed")->getUnit(), "mm/min");
    EXPECT_EQ(field(&card, "laserImagePower")->getUnit(), "%");

    Paths* vector = load(static_cast<PathType>(4));
    typeInto(field(&card, "laserVectorSpeed"), typed(1500.25, 2));
    EXPECT_EQ(dynamic_cast<LaserVectorPath&>(*vector).getSpeed(), 1500.25f);
    EXPECT_TRUE(changed(vector));
}

TEST_F(CardQuickSettings, AutoTabTakesTheSchemeTabsAndOffAnEmptyRecord)
{
    const Tab automatic = SchemeStrategy::calculateSupportTab(true);
    struct Case
    {
        int kind;
        const char* box;
        std::function<Tab(Paths&)> get;
        std::function<void(Paths&, const Tab&)> set;
    };
    const Case cases[] = {
        {1, "chkSwitch_Contour2DAutoTab",
         [](Paths& p) { return dynamic_cast<Contour2DPath&>(p).getTab(); },
         [](Paths& p, const Tab& t) { dynamic_cast<Contour2DPath&>(p).setTab(t); }},
        {8, "chkSwitch_Contour3DAutoTab",
         [](Paths& p) { return dynamic_cast<Contour3DPath&>(p).getTab(); },
         [](Paths& p, const Tab& t) { dynamic_cast<Contour3DPath&>(p).setTab(t); }},
    };
    for (const Case& c : cases) {
        Tab byHand;
        byHand.setSupportTabs(SupportTabs(2));
        byHand.setTabsWidth(7);
        Paths* path = load(static_cast<PathType>(c.kind), [&](Paths& p) { c.set(p, byHand); });
        auto* box = find<QCheckBox>(c.box);
        EXPECT_FALSE(box->isChecked());

        click(box);
        EXPECT_EQ(c.get(*path).toJson(), automatic.toJson()) << c.kind;
        EXPECT_EQ(static_cast<int>(c.get(*path).getSupportTabs()), 1);
        EXPECT_TRUE(changed(path));

        again(path);
        click(box);
        EXPECT_EQ(c.get(*path).toJson(), Tab().toJson()) << c.kind;
        EXPECT_TRUE(changed(path));

        // Automatic already (set elsewhere): switching on changes nothing.
        Tab custom = automatic;
        custom.setTabsWidth(9);
        c.set(*path, custom);
        again(path);
        click(box);
        EXPECT_EQ(c.get(*path).getTabsWidth(), 9.0) << c.kind;
        EXPECT_TRUE(untouched(path)) << c.kind;
    }
}

TEST_F(CardQuickSettings, RemovingMaterialInsideShrinksThePanelAndTheCard)
{
    Paths* path = load(static_cast<PathType>(8));
    auto& contour = dynamic_cast<Contour3DPath&>(*path);
    QWidget* contour3D = panel("wgtContour3D");
    ASSERT_EQ(contour3D->height(), 88);
    const int full = card.height();
    QSignalSpy heights(&card, &KnifePathDragWdg::sigHeightChanged);

    click(find<QCheckBox>("chkSwitch_Contour3DPocket"));
    EXPECT_TRUE(contour.isShowStrategy2);
    EXPECT_TRUE(changed(path));
    EXPECT_EQ(contour3D->height(), 20);
    EXPECT_TRUE(find<QWidget>("wgtContour3DPosition")->isHidden());
    EXPECT_TRUE(find<QWidget>("chkSwitch_Contour3DAutoTab")->isHidden());
    EXPECT_EQ(card.height(), full - 68);
    ASSERT_GE(heights.count(), 1);
    EXPECT_EQ(heights.last().at(0).toSize().height(), full - 68);

    again(path);
    click(find<QCheckBox>("chkSwitch_Contour3DPocket"));
    EXPECT_FALSE(contour.isShowStrategy2);
    EXPECT_TRUE(changed(path));
    EXPECT_EQ(contour3D->height(), 88);
    EXPECT_FALSE(find<QWidget>("wgtContour3DPosition")->isHidden());
    EXPECT_EQ(card.height(), full);
    EXPECT_EQ(heights.last().at(0).toSize().height(), full);

    // Loaded with the switch on, the panel is the small one at once.
    Paths* inside = load(static_cast<PathType>(8),
                         [](Paths& p) { dynamic_cast<Contour3DPath&>(p).isShowStrategy2 = true; });
    EXPECT_EQ(contour3D->height(), 20);
    EXPECT_EQ(card.height(), full - 68);
    EXPECT_TRUE(untouched(inside));
}

TEST_F(CardQuickSettings, ListsStoreTheirIndexAndIgnoreOthers)
{
    struct Case
    {
        int kind;
        const char* list;
        int index;
        std::function<int(Paths&)> stored;
    };
    const Case cases[] = {
        {1, "contour2DPosition", 2,
         [](Paths& p) { return int(dynamic_cast<Contour2DPath&>(p).getContourPosition()); }},
        {8, "contour3DPonsition", 2,
         [](Paths& p) { return int(dynamic_cast<Contour3DPath&>(p).getContourPosition()); }},
        {14, "chamfer3DPonsition", 1,
         [](Paths& p) { return int(dynamic_cast<Chamfer3DPath&>(p).getContourPosition()); }},
        {4, "laserVectorMode", 2,
         [](Paths& p) { return int(dynamic_cast<LaserVectorPath&>(p).getLaserMode()); }},
        {11, "rotationReliefDirection", 1,
         [](Paths& p) { return dynamic_cast<RotationReliefPath&>(p).getDirection(); }},
    };
    for (const Case& c : cases) {
        Paths* path = load(static_cast<PathType>(c.kind));
        auto* list = find<CusComboBox>(c.list);
        list->setFocus();
        for (int step = 0; step < c.index; ++step)
            QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(c.stored(*path), c.index) << c.list;
        EXPECT_TRUE(changed(path)) << c.list;
        // No entry (a list being cleared) changes nothing.
        again(path);
        list->setCurrentIndex(-1);
        EXPECT_EQ(c.stored(*path), c.index) << c.list;
        EXPECT_TRUE(untouched(path)) << c.list;
    }
    EXPECT_EQ(find<CusComboBox>("contour2DPosition")->itemText(2), "On Vector");
}

TEST_F(CardQuickSettings, SidesAndTailstockWriteOnlyAChange)
{
    Paths* thread = load(static_cast<PathType>(9));
    auto& thread2D = dynamic_cast<Thread2DPath&>(*thread);
    ASSERT_TRUE(thread2D.inSide);
    click(find<QRadioButton>("thread2DInternal"));
    EXPECT_TRUE(untouched(thread));
    click(find<QRadioButton>("thread2DExternal"));
    EXPECT_FALSE(thread2D.inSide);
    EXPECT_TRUE(changed(thread));

    Paths* chamfer = load(static_cast<PathType>(13));
    auto& chamfer2D = dynamic_cast<Chamfer2DPath&>(*chamfer);
    EXPECT_TRUE(find<QRadioButton>("chamfer2DOutside")->isChecked());
    click(find<QRadioButton>("chamfer2DInside"));
    EXPECT_EQ(int(chamfer2D.getContourPosition()), 1);
    EXPECT_TRUE(changed(chamfer));

    Paths* relief = load(static_cast<PathType>(11));
    click(find<QCheckBox>("chkSwitch_rotationRelieftailstock"));
    EXPECT_TRUE(dynamic_cast<RotationReliefPath&>(*relief).getHaveTailTop());
    EXPECT_TRUE(changed(relief));
}

// Operations made elsewhere may hold empty per-stage lists: they show 0 and
// the switch off, loading keeps them empty, a write stores one entry.
TEST_F(CardQuickSettings, EmptyStageListsShowZeroAndAWriteStoresOneEntry)
{
    Paths* relief = load(static_cast<PathType>(6), [](Paths& p) {
        auto& r = dynamic_cast<Relief3DPath&>(p);
        r.setMachiningAllowance({});
        r.setListFinishing({});
    });
    auto& relief3D = dynamic_cast<Relief3DPath&>(*relief);
    EXPECT_EQ(field(&card, "relief3D_machin_allowance")->text(), "0.000");
    EXPECT_FALSE(find<QCheckBox>("chkSwitch_Relief3DStepDown")->isChecked());
    EXPECT_TRUE(relief3D.getMachiningAllowance().isEmpty());
    EXPECT_TRUE(relief3D.getListFinishing().isEmpty());
    EXPECT_TRUE(untouched(relief));

    typeInField("relief3D_machin_allowance", 0.5);
    EXPECT_EQ(relief3D.getMachiningAllowance(), QList<double>{0.5});
    click(find<QCheckBox>("chkSwitch_Relief3DStepDown"));
    EXPECT_EQ(relief3D.getListFinishing(), QList<bool>{false});

    Paths* rotary = load(static_cast<PathType>(11), [](Paths& p) {
        dynamic_cast<RotationReliefPath&>(p).setMachiningAllowance({});
    });
    EXPECT_EQ(field(&card, "rotationReliefDepthAllowance")->text(), "0.000");
    typeInField("rotationReliefDepthAllowance", 0);
    EXPECT_TRUE(untouched(rotary));
    typeInField("rotationReliefDepthAllowance", 0.25);
    EXPECT_EQ(dynamic_cast<RotationReliefPath&>(*rotary).getMachiningAllowance(),
              QList<double>{0.25});
}

// A panel another kind hid is bound to nothing: it never writes into the
// operation it showed before.
TEST_F(CardQuickSettings, HiddenPanelsWriteNothing)
{
    Paths* contour = load(static_cast<PathType>(8));
    const QByteArray before = jsonOf(*contour);
    Paths* pocket = load(static_cast<PathType>(0));
    auto* removeInside = find<QCheckBox>("chkSwitch_Contour3DPocket");
    ASSERT_TRUE(removeInside->isHidden() || !removeInside->isVisible());
    removeInside->toggle();
    find<CusComboBox>("contour3DPonsition")->setCurrentIndex(2);
    EXPECT_EQ(jsonOf(*contour), before);
    EXPECT_TRUE(untouched(contour));
    EXPECT_TRUE(untouched(pocket));
}

} // namespace
