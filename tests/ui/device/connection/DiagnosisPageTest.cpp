// The diagnosis page built from a description file: which sections and
// cards a model gets, how switches and sliders pair, where the cards land on
// the grid, when reports reach the cards, and the commands reaching the
// controller over a scripted link; cards registered from outside, the
// operation stamps and the lamp labels.

#include "tests/machine/control/ControllerTestSupport.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/ManualClock.h"
#include "ui/device/connection/ControlEquipmentDiagnosis.h"
#include "ui/device/connection/DiagnosisGridPlacement.h"
#include "ui/device/connection/JsonUiCompositeCard.h"
#include "ui/device/connection/JsonUiStateBox.h"
#include "ui/device/connection/JsonUiSwitch.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Sections: "Outputs" for every model, "Empty" with nothing that applies,
// "Orphans" with a slider whose switch is elsewhere and an unknown kind,
// "Sensors" for QB1 only.
const char* kDescription = R"({"interface_config":{
  "sections":[{"id":"Outputs"},{"id":"Empty"},{"id":"Orphans"},{"id":"Sensors"}],
  "elements":[
    {"id":"sl_fan_early","type":"slider","cmd_enable":"sw_fan.enable","value":"F:1","valuetype":"int",
     "cmd":"M106 S{value}","machine":"all","section":"Outputs"},
    {"id":"sw_fan","type":"switch","value":"F:0","valuetype":"bool","cmd_on":"M106","cmd_off":"M107",
     "machine":"all","section":"Outputs"},
    {"id":"sl_fan","type":"slider","cmd_enable":"sw_fan.enable","value":"F:1","valuetype":"int",
     "cmd":"M106 S{value}","machine":"all","section":"Outputs"},
    {"id":"sw_vacuum","type":"switch","value":"V:0","valuetype":"bool","cmd_on":"M331","cmd_off":"M332",
     "machine":"all","section":"Outputs"},
    {"id":"sw_blow","type":"switch","value":"B:0","valuetype":"bool","cmd_on":"M331.1","cmd_off":"M332.1",
     "machine":"QB1, LK1","section":"Outputs"},
    {"id":"sw_extout","type":"switch","value":"E:0","cmd_on":"M331.3","cmd_off":"M332.3","machine":"DV1",
     "section":"Outputs"},
    {"id":"sl_blow","type":"slider","cmd_enable":"sw_blow.enable","value":"B:1","machine":"all",
     "section":"Outputs"},
    {"id":"sl_light","type":"slider","cmd_enable":"sw_light.enable","value":"L:1","machine":"all",
     "section":"Orphans"},
    {"id":"gauge","type":"gauge","value":"G:0","machine":"all","section":"Orphans"},
    {"id":"sw_light","type":"switch","value":"L:0","machine":"QB1","section":"Sensors"},
    {"id":"st_probe","type":"StateBox","value":"P:0","valuetype":"int","machine":"QB1","section":"Sensors"},
    {"id":"st_temp","type":"StateBox2","value":"T:0","machine":"QB1","section":"Sensors"},
    {"id":"st_none","type":"StateBox","value":"N:0","machine":"","section":"Empty"},
    {"id":"lost","type":"StateBox","machine":"all","section":"Nowhere"}
  ]}})";

class DiagnosisPage : public ::testing::Test, protected controller_test::ScriptedController
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("interface_config.json");
        ASSERT_TRUE(controller_test::writeFile(path, kDescription));
    }

    std::unique_ptr<ControlEquipmentDiagnosis> makePage()
    {
        return std::make_unique<ControlEquipmentDiagnosis>(path, nullptr);
    }

    static QStringList sectionTitles(const ControlEquipmentDiagnosis& page)
    {
        QStringList titles;
        for (int i = 0; i < page.contentLayout()->count(); ++i)
            if (auto* label = qobject_cast<QLabel*>(page.contentLayout()->itemAt(i)->widget()))
                titles << label->objectName() + "=" + label->text();
        return titles;
    }

    static QStringList cardNames(const ControlEquipmentDiagnosis& page)
    {
        QStringList names;
        for (AbstractJsonWidget* card : page.widgets()) {
            QString name = card->config().id;
            if (auto* composite = qobject_cast<JsonUiCompositeCard*>(card))
                name +=
                    "+" + composite->slider()->objectName().mid(QStringLiteral("slider_").size());
            names << name;
        }
        return names;
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST(DiagnosisGrid, PlacementFollowsTheCursorAndTheSpans)
{
    using Cells = QList<DiagnosisGridCell>;
    struct Case
    {
        QList<int> spans;
        Cells cells;
    };
    const std::vector<Case> cases = {
        {{1, 2, 1, 1, 1}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 1}, {2, 0, 1}, {2, 1, 1}}},
        {{2, 1, 1}, {{0, 0, 2}, {0, 1, 1}, {1, 1, 1}}},
        {{2, 2, 1}, {{0, 0, 2}, {0, 1, 2}, {2, 0, 1}}},
        {{1, 1, 2, 1}, {{0, 0, 1}, {0, 1, 1}, {1, 0, 2}, {1, 1, 1}}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeDiagnosisCards(c.spans), c.cells);
}

TEST_F(DiagnosisPage, LoadsSectionsAndDropsTheStrayElement)
{
    link_test::LogCapture log;
    auto page = makePage();
    ASSERT_EQ(page->sections().size(), 4);
    EXPECT_EQ(page->sections()[0].items.size(), 7);
    EXPECT_TRUE(log.contains("belongs to unknown section"));
    EXPECT_EQ(page->contentLayout()->count(), 0);
    EXPECT_EQ(page->objectName(), "ControlEquipmentDiagnosis");
}

TEST_F(DiagnosisPage, MissingDescriptionBuildsOnlyTheStretch)
{
    link_test::LogCapture log;
    ControlEquipmentDiagnosis page(dir.filePath("absent.json"), nullptr);
    EXPECT_TRUE(log.contains("Cannot open interface_config.json"));
    page.initUiForModel(0);
    ASSERT_EQ(page.contentLayout()->count(), 1);
    EXPECT_NE(page.contentLayout()->itemAt(0)->spacerItem(), nullptr);
}

TEST_F(DiagnosisPage, BuildsPerModel)
{
    auto page = makePage();
    page->initUiForModel(-1);
    EXPECT_EQ(page->contentLayout()->count(), 0);

    page->initUiForModel(0);
    // The later slider joins its switch, which is listed after the earlier
    // one; the blow switch takes its slider; the orphan section keeps its
    // title and number with an empty grid; the sensors' switch has no slider
    // (its slider lives in another section).
    EXPECT_EQ(cardNames(*page), QStringList({"sw_fan+sl_fan", "sw_vacuum", "sw_blow+sl_blow",
                                             "sw_light", "st_probe", "st_temp"}));
    EXPECT_EQ(sectionTitles(*page),
              QStringList({"label_section_title_0=Outputs", "label_section_title_1=Orphans",
                           "label_section_title_2=Sensors"}));
    const QList<AbstractJsonWidget*> first = page->widgets();
    page->initUiForModel(-1);
    page->initUiForModel(0);
    EXPECT_EQ(page->widgets(), first);

    // Code 4 has the same code text but still rebuilds.
    page->initUiForModel(4);
    EXPECT_EQ(cardNames(*page), QStringList({"sw_fan+sl_fan", "sw_vacuum", "sw_blow+sl_blow",
                                             "sw_light", "st_probe", "st_temp"}));
    EXPECT_EQ(page->widgets().size(), first.size());
    EXPECT_NE(page->widgets().first(), first.first());

    // A model that the blow switch and the sensors do not apply to: the blow
    // slider has no switch, and the sensors section is left out.
    page->initUiForModel(6);
    EXPECT_EQ(cardNames(*page), QStringList({"sw_fan+sl_fan", "sw_vacuum", "sw_extout"}));
    EXPECT_EQ(sectionTitles(*page),
              QStringList({"label_section_title_0=Outputs", "label_section_title_1=Orphans"}));
}

TEST_F(DiagnosisPage, ACardThenTwoSwitchesOnTheGrid)
{
    auto page = makePage();
    page->initUiForModel(6);
    const QList<AbstractJsonWidget*> cards = page->widgets();
    ASSERT_EQ(cards.size(), 3);
    auto* grid = qobject_cast<QGridLayout*>(cards[0]->parentWidget()->layout());
    ASSERT_NE(grid, nullptr);
    auto cell = [&](QWidget* w) {
        int row, column, rows, columns;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
        return DiagnosisGridCell{row, column, rows};
    };
    EXPECT_EQ(cell(cards[0]), (DiagnosisGridCell{0, 0, 2}));
    EXPECT_EQ(cell(cards[1]), (DiagnosisGridCell{0, 1, 1}));
    EXPECT_EQ(cell(cards[2]), (DiagnosisGridCell{1, 1, 1}));
}

TEST_F(DiagnosisPage, ReportsReachTheCardsOnlyOnceBuilt)
{
    auto page = makePage();
    page->updateMachineStatus("{F:1,40|V:1|P:1|T:30}");
    EXPECT_EQ(page->statusData().values.value("T"), QStringList({"30"}));
    page->initUiForModel(0);
    auto* vacuum = page->findChild<QCheckBox*>("chkSwitch_sw_vacuum");
    ASSERT_NE(vacuum, nullptr);
    EXPECT_FALSE(vacuum->isChecked()); // the earlier report is not applied

    page->updateMachineStatus("{V:1|P:0|V:0|P:1}"); // a repeated key: the last list
    EXPECT_FALSE(vacuum->isChecked());
    EXPECT_EQ(page->findChild<JsonUiStateBox*>()->lamp()->styleSheet(),
              " image:url(:/images/diagnose/bluelight.svg);");
    page->updateMachineStatus("{V:1}");
    EXPECT_TRUE(vacuum->isChecked());
}

TEST_F(DiagnosisPage, CardCommandsReachTheController)
{
    auto page = makePage();
    page->initUiForModel(0);
    auto* vacuum = page->findChild<QCheckBox*>("chkSwitch_sw_vacuum");
    vacuum->click(); // no controller yet: dropped (the switch is on now)
    EXPECT_TRUE(link->frames().empty());

    page->setMachineController(controller.get());
    link->setConnected(true);
    vacuum->click();
    page->findChild<QCheckBox*>("chkSwitch_sw_fan")->click();
    EXPECT_EQ(link->payloads(0xA2), (std::vector<std::string>{"M332", "M106"}));

    // A link that is down refuses the line.
    link->setConnected(false);
    link_test::LogCapture log;
    vacuum->click();
    EXPECT_TRUE(log.contains("Not connected to machine"));
    EXPECT_EQ(link->payloads(0xA2).size(), 2u);
}

// The page's registry of cards built elsewhere, its operation stamps and
// its lamp labels.
class DiagnosisWidgetRegistry : public DiagnosisPage
{
};

TEST_F(DiagnosisWidgetRegistry, ARegisteredCardSendsGetsReportsAndIsFoundById)
{
    auto page = makePage();
    page->initUiForModel(0);
    const int built = page->widgets().size();
    page->registerWidget(nullptr);
    EXPECT_EQ(page->widgets().size(), built);

    JsonItemConfig item;
    item.id = QStringLiteral("sw_extra");
    item.valueKey = QStringLiteral("X");
    item.valueType = QStringLiteral("bool");
    item.cmdOn = QStringLiteral("M331.9");
    auto* extra = new JsonUiSwitch(item, page.get());
    page->registerWidget(extra);
    page->registerWidget(extra); // once only
    EXPECT_EQ(page->widgets().size(), built + 1);
    EXPECT_EQ(page->widgetById(QStringLiteral("sw_extra")), extra);
    EXPECT_EQ(page->widgetById(QStringLiteral("sw_vacuum")), nullptr) << "built cards are not";

    page->updateMachineStatus("{X:1}");
    EXPECT_TRUE(extra->checkBox()->isChecked());
    page->updateMachineStatus("{X:0}");
    EXPECT_FALSE(extra->checkBox()->isChecked());
    page->setMachineController(controller.get());
    link->setConnected(true);
    extra->checkBox()->click();
    EXPECT_EQ(link->payloads(0xA2), std::vector<std::string>{"M331.9"});

    // Deleted by its owner, it leaves the page; a rebuild forgets the ids.
    delete extra;
    EXPECT_EQ(page->widgets().size(), built);
    EXPECT_EQ(page->widgetById(QStringLiteral("sw_extra")), nullptr);
    auto* again = new JsonUiSwitch(item, page.get());
    page->registerWidget(again);
    page->initUiForModel(1);
    EXPECT_EQ(page->widgetById(QStringLiteral("sw_extra")), nullptr);
}

TEST_F(DiagnosisWidgetRegistry, OperatedWidgetsAreLeftAloneForASecond)
{
    auto page = makePage();
    const auto clock = std::make_shared<ManualClock>(1'700'000'000'000);
    page->setMillisecondClock(clock);
    QCheckBox box;
    QSlider slider;
    EXPECT_TRUE(page->shouldUpdateWidget(nullptr));
    EXPECT_TRUE(page->shouldUpdateWidget(&box)) << "never operated";
    page->markWidgetAsOperated(nullptr);
    page->markWidgetAsOperated(&box);
    const struct
    {
        qint64 after;
        bool update;
    } steps[] = {{0, false}, {999, false}, {1000, true}, {5000, true}};
    const qint64 stamped = clock->now();
    for (const auto& s : steps) {
        clock->set(stamped + s.after);
        EXPECT_EQ(page->shouldUpdateWidget(&box), s.update) << s.after << " ms";
    }
    // A slider whose handle is held is never set, stamp or not.
    EXPECT_TRUE(page->shouldUpdateWidget(&slider));
    slider.setSliderDown(true);
    EXPECT_FALSE(page->shouldUpdateWidget(&slider));
    slider.setSliderDown(false);
    EXPECT_TRUE(page->shouldUpdateWidget(&slider));

    // A widget that goes takes its stamp with it.
    {
        QCheckBox gone;
        page->markWidgetAsOperated(&gone);
    }
    QCheckBox next;
    EXPECT_TRUE(page->shouldUpdateWidget(&next));
}

TEST_F(DiagnosisWidgetRegistry, LampLabelsLightAndDarken)
{
    QLabel lamp;
    ControlEquipmentDiagnosis::__changedLableStatus(&lamp, true);
    EXPECT_EQ(lamp.styleSheet(), " image:url(:/images/ControlImage/Control_Light.svg);");
    ControlEquipmentDiagnosis::__changedLableStatus(&lamp, false);
    EXPECT_EQ(lamp.styleSheet(), " image:url(:/images/ControlImage/Control_Unlight.svg);");
    ControlEquipmentDiagnosis::__changedLableStatus(nullptr, true);
    // Both pictures are in the program's resources.
    EXPECT_TRUE(QFile::exists(":/images/ControlImage/Control_Light.svg"));
    EXPECT_TRUE(QFile::exists(":/images/ControlImage/Control_Unlight.svg"));
}
