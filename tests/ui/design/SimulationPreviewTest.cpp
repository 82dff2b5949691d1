// The simulation preview on the Design page against a scripted preview: the
// entry (panel, speed, hidden scene, program handed over), the loading poll
// through its states, playback, seeking and speeds, the PCB look, the
// display toggles, and the exit that puts the scene back as stored.
#include "tests/ui/design/DesignPageFixture.h"

#include "model/Contour3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Tool.h"
#include "model/VCarvePath.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/PcbPreviewMaterial.h"
#include "ui/design/PreviewFacade.h"
#include "ui/operations/PreviewWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

namespace designpage {
namespace {

// Records every call and answers from its fields.
class ScriptedPreview : public PreviewFacade
{
public:
    // Each call is logged as one line of text that the tests compare exactly, so changing a
    // wording here means changing the expectations that quote it.
    void Stop() override { calls.push_back("Stop"); }
    void SetSimulationSpeedLevel(int level) override
    {
        calls.push_back("Speed " + std::to_string(level));
    }
    // The program text is kept out of the log, and the entry carries just the run mode and the
    // material: run mode 0 with material 1 is logged as "SetGCode 0 1".
    void SetGCode(const std::string& text, int runMode, int material) override
    {
        program = text;
        calls.push_back("SetGCode " + std::to_string(runMode) + " " + std::to_string(material));
    }
    // Logs the request without touching `stockVisible`, so IsStockVisible() keeps answering what
    // the test has set even after the page asks for the stock to be shown.
    void SetVisible(bool on) override
    {
        calls.push_back(std::string("Stock ") + (on ? "on" : "off"));
    }
    void SetToolVisible(bool on) override
    {
        calls.push_back(std::string("Tool ") + (on ? "on" : "off"));
    }
    void SetPathLineVisible(bool on) override
    {
        calls.push_back(std::string("Lines ") + (on ? "on" : "off"));
    }
    void SetTextureVisible(bool on) override
    {
        calls.push_back(std::string("Texture ") + (on ? "on" : "off"));
    }
    // Besides logging, starting and pausing flip `cutting`, so the page sees a preview that obeys
    // its play button. A test that wants the cut to end by itself clears the field by hand.
    void StartCut() override
    {
        calls.push_back("StartCut");
        cutting = true;
    }
    void PauseCut() override
    {
        calls.push_back("PauseCut");
        cutting = false;
    }
    bool IsPreviewReady() const override { return ready; }
    bool IsCutting() const override { return cutting; }
    bool IsStockVisible() const override { return stockVisible; }
    int GetPreviewLoadState() const override { return loadState; }
    std::string GetPreviewLoadError() const override { return error; }
    float GetCurrentProgress() const override { return progress; }
    // std::to_string writes six decimals, so 0.25 is logged as "FastMove 0.250000". The tests
    // build their expected text with the same call instead of spelling the digits out.
    void FastMoveToPercent(float f) override { calls.push_back("FastMove " + std::to_string(f)); }
    void SeekToPercent(float f) override { calls.push_back("Seek " + std::to_string(f)); }
    int GetBackend() const override { return 1; }

    // Matches a whole entry anywhere in the log and says nothing about order or count. An entry
    // stays until `calls` is cleared, so a test clears the log first when it cares which step made
    // the call.
    bool has(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::vector<std::string> calls;
    std::string program;
    // Starts false, so a test has to set it before the play button, the slider and the speed
    // buttons reach the preview.
    bool ready = false;
    bool cutting = false;
    bool stockVisible = false;
    int loadState = 1;
    std::string error;
    float progress = 0.0f;
};

// The using-declarations make the page's poll slots, timers and preview state callable from the
// tests, which can then run a poll directly instead of waiting for a timer. The inherited
// constructors allow PreviewPage(1.0f).
class PreviewPage : public TestPage
{
public:
    using CutterPathDesignArea::__onPreviewLoadPoll;
    using CutterPathDesignArea::__onPreviewProgressTick;
    using CutterPathDesignArea::isPreviewPlaying;
    using CutterPathDesignArea::previewLoadTimer;
    using CutterPathDesignArea::previewModelMeshIds;
    using CutterPathDesignArea::previewProgressTimer;
    using CutterPathDesignArea::previewSpeedLevel;
    using TestPage::TestPage;
};

// Replaces the base fixture's page with a PreviewPage wired to the scripted preview, and fills the
// project with a model, a drawing and a pocket operation that mills the drawing.
class SimulationPreview : public DesignPageTest
{
protected:
    void SetUp() override
    {
        DesignPageTest::SetUp();
        // The base fixture's page is destroyed before the new one is built. Passing the new page
        // straight to reset() would construct it while the old one still existed.
        page.reset();
        previewPage = new PreviewPage(1.0f);
        page.reset(previewPage);
        // The lambda reads `facadeGone` at each request, so a test can take the preview away after
        // SetUp has run.
        previewPage->setPreviewFacadeSource([this] { return facadeGone ? nullptr : &preview; });
        // Message boxes are recorded and answered with 0 instead of waiting for a user. The tests
        // then check their text in `boxes`.
        ModalSeam::setBoxAnswerer([this](QDialog&, const ModalSeam::BoxRecord& record) {
            boxes.push_back(record);
            return 0;
        });

        model = box(1, {0, 0, -5}, {10, 10, 0});
        entry(10, 3, {model}, "Model");
        drawing = box(2, {0, 0, 0}, {5, 5, 0});
        entry(11, 1, {drawing}, "Drawing");
        // This mesh belongs to no layer entry. The page reaches it through the pocket's G-code map
        // below, where it is filed under tool 0, the pocket's one tool.
        toolpath = box(4, {0, 0, -1}, {5, 5, 0});
        pocket = new Pocket2DPath();
        pocket->setId("pocket-1");
        pocket->setType(PathType::Pocket2D);
        pocket->setPathName("Pocket");
        auto* flat = new Tool();
        flat->setToolName("Flat 3");
        pocket->appendTool(flat);
        pocket->setSelectedMeshesUuid({drawing->uuid});
        pocket->setMapGcodeMeshesUuid({{0, {toolpath->uuid}}});
        system->setPath({pocket});
    }

    void TearDown() override
    {
        // The answerer captures this fixture, so it is removed before the fixture goes away and
        // cannot be called on a dead object.
        ModalSeam::setBoxAnswerer({});
        DesignPageTest::TearDown();
    }

    // The name has to exist on the page, because the helpers below use the result without a null
    // check.
    QWidget* child(const char* name) { return page->findChild<QWidget*>(name); }
    // isVisibleTo() asks whether the bar would show if the page did, so the answer holds even when
    // the page has no window on screen. A hidden parent between the two makes it false.
    bool barShown() { return child("previewCtrlPlayWgt")->isVisibleTo(page.get()); }
    // Looks at the widget's own hidden flag and ignores its parents, so a part can count as shown
    // while the bar around it is hidden.
    bool partShown(const char* name) { return !child(name)->isHidden(); }
    // Finds a speed button by its object name, which equals its caption. In these tests "1x" goes
    // with level 0, "5x" with level 2 and "20x" with level 4.
    QAbstractButton* speedButton(const char* text)
    {
        return page->findChild<QPushButton*>(QString::fromLatin1(text));
    }
    // The tests expect index 4 while the preview is open and 2 after the exit.
    int stackIndex() { return page->findChild<QStackedWidget*>("stackedWidget")->currentIndex(); }

    ScriptedPreview preview;
    bool facadeGone = false;
    // The same object as `page`, which owns it, kept under its own type to reach the re-exported
    // members.
    PreviewPage* previewPage = nullptr;
    std::vector<ModalSeam::BoxRecord> boxes;
    Mesh* model = nullptr;
    Mesh* drawing = nullptr;
    Mesh* toolpath = nullptr;
    Pocket2DPath* pocket = nullptr; // owned by the system
};

// With no operation there is no program to load, so the panel opens without the playback bar and
// without the loading poll. Hiding the scene and restoring it on exit must work all the same.
TEST_F(SimulationPreview, EmptyListShowsThePanelWithoutBarAndExitRestores)
{
    showPageWithoutView();
    page->sltPreviewPath({});
    EXPECT_TRUE(page->isPreviewActive());
    EXPECT_EQ(stackIndex(), 4);
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(preview.has("SetGCode 0 0"));
    EXPECT_FALSE(previewPage->previewLoadTimer()->isActive());
    // The scene's objects and toolpaths are hidden and unpickable.
    EXPECT_FALSE(model->visibility());
    EXPECT_FALSE(model->pickable);
    EXPECT_FALSE(toolpath->visibility());

    page->sltExitPreview();
    EXPECT_FALSE(page->isPreviewActive());
    EXPECT_EQ(stackIndex(), 2);
    EXPECT_TRUE(model->visibility());
    EXPECT_TRUE(model->pickable);
    EXPECT_TRUE(toolpath->visibility());
    EXPECT_TRUE(preview.has("Stock off"));
}

TEST_F(SimulationPreview, StartsAtTopSpeedAndHandsTheProgramOver)
{
    showPageWithoutView();
    // An earlier visit with a click on 1x comes before the entry under test. The log is cleared
    // between the two, so the calls examined below all belong to the second entry.
    page->sltPreviewPath({});
    speedButton("1x")->click();
    page->sltExitPreview();
    preview.calls.clear();

    page->sltPreviewPath({pocket});
    EXPECT_EQ(previewPage->previewSpeedLevel(), 4);
    EXPECT_TRUE(speedButton("20x")->isChecked());
    EXPECT_FALSE(previewPage->isPreviewPlaying());
    const std::vector<std::string> expected = {"Stop",     "Speed 4",   "SetGCode 0 0",
                                               "Stock on", "Lines off", "Texture on"};
    // `seen` keeps the logged calls that occur in `expected`, in the order made, and drops the
    // rest. Its last four must be "SetGCode 0 0", "Stock on", "Lines off" and "Texture on"; the
    // comparison starts at expected.begin() + 2 and so leaves out "Stop" and "Speed 4".
    std::vector<std::string> seen;
    for (const std::string& call : preview.calls)
        if (std::find(expected.begin(), expected.end(), call) != expected.end())
            seen.push_back(call);
    // The panel's reset also reaches the preview: only the order of the
    // entry's own calls is checked here.
    EXPECT_EQ(std::vector<std::string>(seen.end() - 4, seen.end()),
              std::vector<std::string>(expected.begin() + 2, expected.end()));
    EXPECT_TRUE(previewPage->previewLoadTimer()->isActive());
    EXPECT_EQ(previewPage->previewLoadTimer()->interval(), 50);
    // The flat operation's drawing layers belong to this preview's models.
    EXPECT_EQ(previewPage->previewModelMeshIds().count(drawing->uuid), 1u);
    EXPECT_EQ(previewPage->previewModelMeshIds().count(model->uuid), 0u);
}

TEST_F(SimulationPreview, LoadingPollFollowsTheLoadStates)
{
    showPageWithoutView();
    page->sltPreviewPath({pocket});
    auto* label = page->findChild<QLabel*>("labelPreviewLoading");

    // Each row scripts the preview's answers and lists what one poll must make of them. State 3
    // with the stock visible, for example, shows the bar with its loading part and the tool data
    // label, and polling goes on. State 4 swaps the loading part for playback and ends the
    // polling. The rows share one open preview, so the finishing state has to come last.
    const struct
    {
        int state;
        bool stockVisible;
        const char* error;
        bool bar, loading, playback, polling;
        const char* label;
        const char* box;
    } steps[] = {
        {1, false, "", false, false, false, true, "Preparing simulation...", nullptr},
        {3, true, "", true, true, false, true, "Preparing tool and collision data...", nullptr},
        {2, true, "", true, true, false, true, "Preparing simulation...", nullptr},
        {4, true, "", true, false, true, false, "Preparing simulation...", nullptr},
    };
    for (const auto& step : steps) {
        preview.loadState = step.state;
        preview.stockVisible = step.stockVisible;
        // The slot is called by hand, so each row gets its poll at once and the test does not
        // depend on the 50 ms timer.
        previewPage->__onPreviewLoadPoll();
        EXPECT_EQ(barShown(), step.bar) << step.state;
        EXPECT_EQ(partShown("previewLoadingWgt"), step.loading) << step.state;
        EXPECT_EQ(partShown("previewPlaybackWgt"), step.playback) << step.state;
        EXPECT_EQ(previewPage->previewLoadTimer()->isActive(), step.polling) << step.state;
        EXPECT_EQ(label->text(), step.label) << step.state;
    }
    EXPECT_TRUE(boxes.empty());

    // A failed load, with and without the preview's own text.
    for (const char* error : {"Tool data is missing.", ""}) {
        // The step before has ended the polling, so the preview is closed and opened again to
        // start a fresh load for each error text.
        page->sltExitPreview();
        page->sltPreviewPath({pocket});
        preview.loadState = 5;
        preview.stockVisible = false;
        preview.error = error;
        previewPage->__onPreviewLoadPoll();
        EXPECT_FALSE(barShown());
        EXPECT_FALSE(previewPage->previewLoadTimer()->isActive());
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().title, "Warning");
        // The preview's own text is passed on when it has one. The empty string in the second pass
        // must give the general message instead.
        EXPECT_EQ(boxes.back().text,
                  *error ? QString::fromUtf8(error) : QString("Preview initialization failed."));
    }
    // A failed load ends the polling but does not close the preview; leaving it still takes
    // sltExitPreview().
    EXPECT_TRUE(page->isPreviewActive());
}

TEST_F(SimulationPreview, PlaybackSeekAndSpeedFollowThePreview)
{
    showPageWithoutView();
    page->sltPreviewPath({pocket});
    auto* play = page->findChild<QPushButton*>("btnPreviewPlayOrStop");
    auto* slider = page->findChild<QSlider*>("sliderPreview");

    // Not ready: clicks, slider moves and speeds do nothing.
    preview.calls.clear();
    play->click();
    // Emitting the signal imitates a drag without changing the slider's value. The slider counts
    // in thousandths of the program, so 500 stands for 0.5 and 250 for 0.25.
    emit slider->sliderMoved(500);
    speedButton("5x")->click();
    EXPECT_TRUE(preview.calls.empty());

    preview.ready = true;
    // While playback is paused a drag goes out as a Seek. The drag to 250 further down happens
    // during playback and must go out as a FastMove.
    emit slider->sliderMoved(500);
    EXPECT_TRUE(preview.has("Seek " + std::to_string(0.5f)));
    speedButton("5x")->click();
    // The second click asks for the level already set and must send nothing, which is why exactly
    // one "Speed 2" is counted.
    speedButton("5x")->click();
    EXPECT_EQ(std::count(preview.calls.begin(), preview.calls.end(), "Speed 2"), 1);
    EXPECT_EQ(previewPage->previewSpeedLevel(), 2);

    play->click();
    EXPECT_TRUE(preview.has("StartCut"));
    EXPECT_TRUE(previewPage->isPreviewPlaying());
    EXPECT_TRUE(previewPage->previewProgressTimer()->isActive());
    EXPECT_EQ(previewPage->previewProgressTimer()->interval(), 100);
    emit slider->sliderMoved(250);
    EXPECT_TRUE(preview.has("FastMove " + std::to_string(0.25f)));

    // The tick carries the preview's progress back to the slider: 0.4 becomes 400.
    preview.progress = 0.4f;
    previewPage->__onPreviewProgressTick();
    EXPECT_EQ(slider->value(), 400);
    play->click();
    EXPECT_TRUE(preview.has("PauseCut"));
    EXPECT_FALSE(previewPage->isPreviewPlaying());
    EXPECT_FALSE(previewPage->previewProgressTimer()->isActive());

    // Played to the end: the progress poll stops by itself.
    play->click();
    // A preview that has stopped cutting does not end playback by itself. At 0.7 the progress
    // timer has to keep running, and it stops once the progress reaches 1.0, with the slider at
    // 1000.
    preview.cutting = false;
    preview.progress = 0.7f;
    previewPage->__onPreviewProgressTick();
    EXPECT_TRUE(previewPage->previewProgressTimer()->isActive());
    preview.progress = 1.0f;
    previewPage->__onPreviewProgressTick();
    EXPECT_EQ(slider->value(), 1000);
    EXPECT_FALSE(previewPage->isPreviewPlaying());
    EXPECT_FALSE(previewPage->previewProgressTimer()->isActive());
}

TEST_F(SimulationPreview, WithoutRendererTheWarningIsShownAndThePreviewStays)
{
    showPageWithoutView();
    // Set after the page is built but before the entry, so the page finds no preview when it asks
    // for one. It must warn once, start no poll, and still open and leave the panel normally.
    facadeGone = true;
    page->sltPreviewPath({pocket});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Preview renderer is unavailable.");
    EXPECT_TRUE(page->isPreviewActive());
    EXPECT_EQ(stackIndex(), 4);
    EXPECT_FALSE(previewPage->previewLoadTimer()->isActive());
    page->sltExitPreview();
    EXPECT_EQ(stackIndex(), 2);
}

TEST_F(SimulationPreview, PcbLookOnlyForBoardMilling)
{
    Mesh* boardCopper = box(2, {0, 0, 0}, {4, 4, 0});
    entry(12, 2, {boardCopper}, "Copper");
    // Left out of every layer on purpose: in the rows that select it, the PCB part's reference is
    // what links it to a board.
    Mesh* referenced = box(2, {0, 0, 0}, {3, 3, 0});
    Pocket2DPath flat;
    flat.setType(PathType::Pocket2D);
    VCarvePath vcarve;
    vcarve.setType(PathType::VCarve);
    Pocket3DPath pocket3D;
    pocket3D.setType(PathType::Pocket3D);

    // Gives the project one PCB source that refers to the `referenced` mesh in the given state.
    // According to the rows below, states 1 and 2 make the operation board milling, while 3 and 4
    // do not.
    const auto withReference = [&](int state) {
        PCBSourceRecord source;
        source.objectReference.meshUuids = QStringList{QString::fromStdString(referenced->uuid)};
        source.objectReference.referenceState = static_cast<PCBReferenceState>(state);
        project().SchemeInfoPCB.sources = {source};
    };
    // Each row combines the project's settings with one operation and its selected object. A
    // declared PCB scheme is enough for a flat pocket or a V-carve, but a 3D pocket, a round bar
    // or a four-axis project overrules it. Under another scheme, the material name, a board layer
    // or a usable reference can still decide for the board look. The " pcb " row shows that the
    // name is recognised in lower case and with blanks around it.
    const struct
    {
        const char* name;
        SchemeType scheme;
        StockShapeType shape;
        bool fourAxis;
        const char* materialName;
        Paths* path;
        Mesh* source;       // null: no selected object
        int referenceState; // -1: no PCB part
        bool pcb;
    } cases[] = {
        {"declared, no source", SchemeType::PCB, Square, false, "", &flat, nullptr, -1, true},
        {"declared, V-carve", SchemeType::PCB, Square, false, "", &vcarve, nullptr, -1, true},
        {"declared, 3D pocket", SchemeType::PCB, Square, false, "", &pocket3D, nullptr, -1, false},
        {"round bar", SchemeType::PCB, RoundBar, false, "", &flat, nullptr, -1, false},
        {"four-axis", SchemeType::PCB, Square, true, "", &flat, nullptr, -1, false},
        {"material name", SchemeType::Custom3D, Square, false, " pcb ", &flat, nullptr, -1, true},
        {"board layer", SchemeType::Custom3D, Square, false, "", &flat, boardCopper, -1, true},
        {"drawing layer", SchemeType::Custom3D, Square, false, "", &flat, drawing, -1, false},
        {"no source", SchemeType::Custom3D, Square, false, "", &flat, nullptr, -1, false},
        {"referenced", SchemeType::Custom3D, Square, false, "", &flat, referenced, 2, true},
        {"invalid reference", SchemeType::Custom3D, Square, false, "", &flat, referenced, 3, false},
        {"reference to remap", SchemeType::Custom3D, Square, false, "", &flat, referenced, 4,
         false},
        {"unresolved reference", SchemeType::Custom3D, Square, false, "", &flat, referenced, 1,
         true},
    };
    // Every setting a row depends on is written again here, and the PCB part is reset before a
    // reference may be added, so no row inherits a value from the one before it.
    for (const auto& c : cases) {
        project().emSchemeType = c.scheme;
        project().stStockInfo.StockShape = c.shape;
        project().b4DType = c.fourAxis;
        project().stStockInfo.material.name = c.materialName;
        project().SchemeInfoPCB = SchemeInfoPCB();
        if (c.referenceState >= 0)
            withReference(c.referenceState);
        c.path->setSelectedMeshesUuid(c.source ? std::vector<std::string>{c.source->uuid}
                                               : std::vector<std::string>{});
        EXPECT_EQ(isPcbMillingPreview(project(), {c.path}, scene()), c.pcb) << c.name;
    }
    // The last row left settings under which the flat pocket counts as board milling, yet an empty
    // list of operations must still give false.
    EXPECT_FALSE(isPcbMillingPreview(project(), {}, scene()));
    project().stStockInfo.material.name.clear();
    project().stStockInfo.material.id = kBuiltInPcbMaterialId;
    project().emSchemeType = SchemeType::Custom3D;
    EXPECT_TRUE(isPcbMillingPreview(project(), {&flat}, scene()));

    // Through the page: the board look is asked of the preview.
    showPageWithoutView();
    project().b4DType = false;
    project().emSchemeType = SchemeType::PCB;
    page->sltPreviewPath({pocket});
    // The run mode stays 0, and the material is now 1 where the ordinary entry passes 0.
    EXPECT_TRUE(preview.has("SetGCode 0 1"));
}

TEST_F(SimulationPreview, DisplayTogglesActOnlyWhileThePreviewIsOpen)
{
    showPageWithoutView();
    auto* panel = page->findChild<PreviewWidget*>("widgetPreview");
    auto* speedBox = panel->findChild<QCheckBox*>("checkBoxSpeed");
    auto* modelsBox = panel->findChild<QCheckBox*>("checkBox_display_model");
    auto* toolBox = panel->findChild<QCheckBox*>("checkBox__show_tool");

    // A second system's layer is not among the current system's.
    auto* other = new Coordinates();
    // The second system is stored under another key and never made current, so its layer should be
    // out of reach of the models box.
    project().lstCoordinate.insert(2, other);
    Mesh* otherDrawing = box(2, {0, 0, 0}, {1, 1, 0});
    auto* otherLayer = new Graphics();
    otherLayer->setType(GraphicsType(1));
    otherLayer->setMeshesUuidList({otherDrawing->uuid});
    other->setGraphics({otherLayer});

    // Nothing from the toggles before a preview.
    toolBox->setChecked(false);
    EXPECT_TRUE(preview.calls.empty());

    // A 3D operation on no model: the models box covers every model and
    // the current system's layers.
    Pocket3DPath unused;
    // The operation has no selected meshes, so the set of preview models comes out empty, which is
    // the case where the box falls back to the whole scene.
    unused.setType(PathType::Pocket3D);
    page->sltPreviewPath({&unused});
    EXPECT_TRUE(previewPage->previewModelMeshIds().empty());
    EXPECT_FALSE(model->visibility());
    // Hidden by hand first, so that it would turn visible if the box wrongly reached the other
    // system's layers.
    otherDrawing->show(false);
    modelsBox->setChecked(true);
    EXPECT_TRUE(model->visibility());
    EXPECT_TRUE(drawing->visibility());
    EXPECT_FALSE(otherDrawing->visibility());
    // The box brings back the sight of the objects but not their picking, which stays off until
    // the exit.
    EXPECT_FALSE(model->pickable);

    preview.calls.clear();
    // The preview is not marked ready in this test, yet the speed box gets through where the speed
    // buttons would not. Checking it sends level 4 and selects 20x; unchecking it sends level 0
    // and selects 1x.
    speedBox->setChecked(true);
    EXPECT_TRUE(preview.has("Speed 4"));
    EXPECT_TRUE(speedButton("20x")->isChecked());
    speedButton("5x")->click();
    speedBox->setChecked(false);
    EXPECT_TRUE(preview.has("Speed 0"));
    EXPECT_TRUE(speedButton("1x")->isChecked());
    EXPECT_EQ(previewPage->previewSpeedLevel(), 0);
    // A check box signals only a change of state. "Tool off" can appear here because the box is on
    // again, although it was unchecked before the preview opened.
    toolBox->setChecked(false);
    toolBox->setChecked(true);
    EXPECT_TRUE(preview.has("Tool off"));
    EXPECT_TRUE(preview.has("Tool on"));

    page->sltExitPreview();
    preview.calls.clear();
    // Each box is moved away from its present state, so each one really signals. After the exit
    // none of this may reach the preview, and unchecking the models box must leave the model
    // visible.
    toolBox->setChecked(false);
    speedBox->setChecked(true);
    modelsBox->setChecked(false);
    EXPECT_TRUE(preview.calls.empty());
    EXPECT_TRUE(model->visibility());
}

TEST_F(SimulationPreview, ExitRestoresTheAngleAndTheStoredShowStates)
{
    // A four-axis project on its FRONT system.
    project().b4DType = true;
    auto* front = new Coordinates();
    front->setUuid(
        scene()->addCoordinate(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0), ""));
    // The key matches the machining angle set next, which makes this system the current one when
    // the preview opens.
    project().lstCoordinate.insert(2, front);
    project().emCurMachiningAngle = 2;

    // The model's layer and the pocket are stored as hidden, while the drawing's layer is left
    // alone. The exit has to follow these stored states and not simply show everything it had
    // hidden.
    project().lst3DModels[0]->setShowState(false);
    pocket->setShowState(false);
    auto* contour = new Contour3DPath();
    contour->setType(PathType::Contour3D);
    Mesh* contourLine = box(2, {0, 0, 0}, {2, 2, 0});
    contour->setContourMeshList({contourLine->uuid});
    system->setPath({pocket, contour});

    showPageWithoutView();
    page->sltPreviewPath({pocket});
    // The preview works at angle 0 while it is open, so the exit has to bring back the 2 it found.
    EXPECT_EQ(project().emCurMachiningAngle, 0);
    page->sltExitPreview();
    EXPECT_EQ(project().emCurMachiningAngle, 2);

    EXPECT_FALSE(model->visibility());
    // Picking comes back even for the model that stays hidden; the two properties are restored
    // independently.
    EXPECT_TRUE(model->pickable);
    EXPECT_TRUE(drawing->visibility());
    EXPECT_TRUE(drawing->pickable);
    EXPECT_FALSE(toolpath->visibility());
    EXPECT_FALSE(contourLine->visibility());

    // The list's per-tool switch: another system's operation id or a tool
    // without meshes changes nothing.
    project().emCurMachiningAngle = 0;
    // With the angle at 0, the current system is again the one that holds "pocket-1". Its G-code
    // map has an entry for tool 0 alone, so tool 3 finds no meshes and "elsewhere" finds no
    // operation. The last call matches both and shows the toolpath.
    page->sltShowOrHideToolPath("pocket-1", {3}, true);
    page->sltShowOrHideToolPath("elsewhere", {0}, true);
    EXPECT_FALSE(toolpath->visibility());
    page->sltShowOrHideToolPath("pocket-1", {0}, true);
    EXPECT_TRUE(toolpath->visibility());
}

} // namespace
} // namespace designpage

namespace designpage {
namespace {

// Without a source of its own the page asks the workspace, which has no
// preview here.
using SimulationPreviewWorkspace = DesignPageTest;

// Uses the base fixture's own page, on which this test sets no preview source.
TEST_F(SimulationPreviewWorkspace, AWorkspaceWithoutPreviewIsReportedUnavailable)
{
    std::vector<ModalSeam::BoxRecord> boxes;
    ModalSeam::setBoxAnswerer([&boxes](QDialog&, const ModalSeam::BoxRecord& record) {
        boxes.push_back(record);
        return 0;
    });
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    showPageWithoutView();
    page->sltPreviewPath({&pocket});
    // The answerer refers to the local `boxes`, so it has to be removed before the test can
    // return. It comes ahead of ASSERT_EQ because a failed assertion leaves the function at once.
    ModalSeam::setBoxAnswerer({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Preview renderer is unavailable.");
    EXPECT_TRUE(page->isPreviewActive());
    page->sltExitPreview();
    EXPECT_FALSE(page->isPreviewActive());
}

} // namespace
} // namespace designpage
