// The PCB wizard's flow over a scheme stack of the setup page, the layer
// mapping page, the two alignment pages and the three strategy pages:
// which page
// follows and precedes which for the board in the project, which is the
// last, whether the main button is enabled, what it does first, the page a
// reopened project shows and the marks of a failed generation.
#include "tests/pcb/PcbAlignmentFixture.h"
#include "tests/pcb/PcbPinGizmo.h"
#include "tests/support/ModalScript.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"

#include <QFrame>

#include <QMessageBox>
#include <QSet>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Layer = PCBLayerType;
using SourceSide = PCBSourceSide;

// Puts a PCBWorkflowController over a stack of pages and checks what it answers for the board held
// in the project. A test adds source records, sets the board mode, calls makeWizard, and often
// changes the records afterwards and asks the same controller again, so the answers have to follow
// the project as it stands now. walkForward and walkBack turn the links between pages into lists
// of ids, in which a skipped or repeated page shows at once. Checks that end in a message box run
// under a ModalScript, which answers the box and keeps its title and text.
class PcbWizardFlow : public PcbAlignmentFixture
{
protected:
    void TearDown() override
    {
        // The controller was given raw pointers to the facade, the stack and host, so it goes
        // first, while all three still stand. The base teardown follows.
        wizard.reset();
        PcbAlignmentFixture::TearDown();
    }

    // setup, layer_mapping, alignment_top, alignment_bottom, strategy_top,
    // strategy_bottom, strategy_drill, and the controller over them.
    void makeWizard()
    {
        stack = std::make_unique<QStackedWidget>();
        // A bare widget is enough for the setup page: the tests expect index 0 to be called
        // "setup" and ask nothing of the widget itself.
        stack->addWidget(new QWidget());
        mapping = new PCBLayerMappingPanel();
        // The stack takes ownership of each page added to it, so the page pointers kept in the
        // fixture are plain observers and go stale together with the stack.
        stack->addWidget(mapping);
        topPage = new PCBAlignmentWidget();
        // The page contexts are set once, from the board mode at this moment. A test that changes
        // the mode later leaves them as they are and questions the controller alone.
        topPage->setContext(pcb().boardMode, Side::Top, true);
        bottomPage = new PCBAlignmentWidget();
        bottomPage->setContext(pcb().boardMode, Side::Bottom, false);
        stack->addWidget(topPage);
        stack->addWidget(bottomPage);
        topStrategy = strategyPage(Side::Top, false);
        bottomStrategy = strategyPage(Side::Bottom, false);
        // The drilling page carries Side::Bottom just like the Bottom strategy page. The drill
        // flag is what tells the two apart.
        drillStrategy = strategyPage(Side::Bottom, true);
        stack->addWidget(topStrategy);
        stack->addWidget(bottomStrategy);
        stack->addWidget(drillStrategy);
        wizard = std::make_unique<PCBWorkflowController>(&facade, boundPinGizmo(facade),
                                                         stack.get(), &host);
        // Binding starts at 1 because index 0 is the bare setup widget. It comes after the
        // controller is built over the filled stack, so page indexes are already final.
        for (int i = 1; i < stack->count(); ++i)
            wizard->bindPage(stack->widget(i));
    }

    PCBStrategyWidget* strategyPage(Side side, bool drill)
    {
        // The page has no parent yet. The caller must add it to the stack, which then owns it.
        auto* page = new PCBStrategyWidget(projectRecord(), pageScene());
        page->setDrillPage(drill);
        page->setContext(pcb().boardMode, side);
        return page;
    }
    // The layers whose cards on a page carry the error mark.
    static QList<Layer> marked(const PCBStrategyWidget* page)
    {
        // The mark is read from a dynamic property on each card. A card without the property
        // yields an invalid QVariant, whose toBool is false, so it counts as unmarked. On a page
        // without cards the list is empty as well, which is why tests check cardCount before they
        // rely on marks.
        QList<Layer> layers;
        for (const QFrame* card : page->findChildren<QFrame*>(QStringLiteral("strategyCard")))
            if (card->property("generationError").toBool())
                layers.append(Layer(card->property("pcbLayerType").toInt()));
        return layers;
    }
    static int cardCount(const PCBStrategyWidget* page)
    {
        return page->findChildren<QFrame*>(QStringLiteral("strategyCard")).size();
    }

    // A mapped, parsed source of a side and type, machinable as it stands.
    PCBSourceRecord& add(const char* id, SourceSide side, Layer type)
    {
        PCBSourceRecord record;
        record.sourceId = QString::fromLatin1(id);
        record.originalFileName = record.sourceId;
        record.sourceSide = side;
        record.layerType = type;
        record.executionSide = PCBSourceService::executionSide(side);
        // For a shared mechanical file the side is set to Bottom here, whatever executionSide
        // returned for it. This matches the drilling page, which also works from Bottom.
        if (side == SourceSide::SharedMechanical)
            record.executionSide = Side::Bottom;
        // Ready and UserConfirmed together make a record that does not block the mapping page.
        // Tests of a refusal start from this record and spoil one thing in it.
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("UserConfirmed");
        pcb().sources.append(record);
        // The reference points into the list, and the next append may move the elements. Finish
        // with it before calling add again.
        return pcb().sources.last();
    }

    std::vector<std::string> walkForward()
    {
        std::vector<std::string> ids;
        // The starting page is part of the walk, and an index of -1 ends it. The limit of ten is
        // above the seven pages of the stack, so links that run in a circle give a list that is
        // too long and a failed comparison, not a test that hangs.
        for (int i = 0; i >= 0 && ids.size() < 10; i = wizard->nextPageIndex(i))
            ids.push_back(wizard->pageId(i).toStdString());
        return ids;
    }
    std::vector<std::string> walkBack(int from)
    {
        // Works like walkForward, but the list begins with the page passed in. For an unknown
        // page, index -1, it is empty.
        std::vector<std::string> ids;
        for (int i = from; i >= 0 && ids.size() < 10; i = wizard->previousPageIndex(i))
            ids.push_back(wizard->pageId(i).toStdString());
        return ids;
    }
    int indexOf(const char* id) const { return wizard->pageIndex(QString::fromLatin1(id)); }
    std::vector<std::string> terminalPages()
    {
        // Asks each page in turn instead of stopping at the first hit, so two last pages, or none,
        // show up in the comparison.
        std::vector<std::string> ids;
        for (int i = 0; i < stack->count(); ++i)
            if (wizard->isTerminalPage(i))
                ids.push_back(wizard->pageId(i).toStdString());
        return ids;
    }

    QWidget host;
    // These pages belong to the stack. Only the test that removes the drilling page deletes one
    // itself, and it clears the pointer afterwards.
    PCBLayerMappingPanel* mapping = nullptr;
    PCBStrategyWidget* topStrategy = nullptr;
    PCBStrategyWidget* bottomStrategy = nullptr;
    PCBStrategyWidget* drillStrategy = nullptr;
    // Declared after host, so it would be destroyed before host even without TearDown, members
    // being destroyed in reverse order.
    std::unique_ptr<PCBWorkflowController> wizard;
};

using Ids = std::vector<std::string>;

} // namespace

TEST_F(PcbWizardFlow, EveryPageIsNamedAndFoundByItsId)
{
    makeWizard();
    // The ids follow the order in which makeWizard fills the stack. A page added there needs an
    // entry here, or the loop below reads past the end of the vector.
    const Ids expected{"setup",        "layer_mapping",   "alignment_top", "alignment_bottom",
                       "strategy_top", "strategy_bottom", "strategy_drill"};
    for (int i = 0; i < stack->count(); ++i) {
        EXPECT_EQ(wizard->pageId(i).toStdString(), expected[size_t(i)]);
        // The two lookups must be inverses for valid indexes, because the other tests go from id
        // to index and back.
        EXPECT_EQ(wizard->pageIndex(wizard->pageId(i)), i);
    }
    EXPECT_EQ(wizard->mappingPanel(), mapping);
    EXPECT_EQ(wizard->alignmentWidgetAt(2), topPage);
    EXPECT_EQ(wizard->alignmentWidgetAt(4), nullptr);
    EXPECT_EQ(wizard->strategyWidgetAt(5), bottomStrategy);
    EXPECT_EQ(wizard->strategyWidgetAt(3), nullptr);
    EXPECT_EQ(wizard->drillStrategyWidget(), drillStrategy);
    // The side each page's view uses.
    const Side sides[] = {Side::Unassigned, Side::Unassigned, Side::Top,   Side::Bottom,
                          Side::Top,        Side::Bottom,     Side::Bottom};
    for (int i = 0; i < stack->count(); ++i)
        EXPECT_EQ(wizard->executionViewSideAt(i), sides[i]) << i;

    // Outside the stack every question has its empty answer.
    for (int bad : {-1, stack->count()}) {
        // pageId falls back to "setup" and not to an empty string, so its result cannot tell a
        // valid index from a bad one: pageId(-1) is "setup", while pageIndex("setup") is 0.
        EXPECT_EQ(wizard->pageId(bad), "setup");
        EXPECT_EQ(wizard->nextPageIndex(bad), -1);
        EXPECT_EQ(wizard->previousPageIndex(bad), -1);
        EXPECT_FALSE(wizard->isTerminalPage(bad));
        EXPECT_FALSE(wizard->canAdvance(bad));
        EXPECT_FALSE(wizard->prepareToAdvance(bad));
        EXPECT_EQ(wizard->executionViewSideAt(bad), Side::Unassigned);
        EXPECT_EQ(wizard->strategyWidgetAt(bad), nullptr);
    }
    EXPECT_EQ(wizard->pageIndex(QString()), -1);
    EXPECT_EQ(wizard->pageIndex(QStringLiteral("strategy_nowhere")), -1);
    // Without a stack there are no pages at all.
    PCBWorkflowController bare(&facade, boundPinGizmo(facade), nullptr, &host);
    // The fallback name does not make a page: with no stack even "setup" has no index.
    EXPECT_EQ(bare.pageIndex(QStringLiteral("setup")), -1);
    EXPECT_EQ(bare.nextPageIndex(0), -1);
    EXPECT_FALSE(bare.canAdvance(0));
    EXPECT_EQ(bare.mappingPanel(), nullptr);
    // These two calls have no expectation after them. What is tested is that they return normally
    // when there is no stack to search.
    bare.focusGenerationError(Side::Top, Layer::Copper);
    bare.clearGenerationErrors();
}

TEST_F(PcbWizardFlow, ADoubleSidedBoardWalksEveryPageAndOnlyTheDrillPageGenerates)
{
    add("top", SourceSide::Top, Layer::Copper);
    add("bottom", SourceSide::Bottom, Layer::Copper);
    // The order of the three adds matters. The removeLast calls further down take away the drill
    // file first and the Bottom copper second.
    add("drill", SourceSide::SharedMechanical, Layer::Drill);
    pcb().boardMode = PCBBoardMode::DoubleSided;
    makeWizard();
    EXPECT_EQ(walkForward(), (Ids{"setup", "layer_mapping", "alignment_top", "alignment_bottom",
                                  "strategy_top", "strategy_bottom", "strategy_drill"}));
    EXPECT_EQ(walkBack(indexOf("strategy_drill")),
              (Ids{"strategy_drill", "strategy_bottom", "strategy_top", "alignment_bottom",
                   "alignment_top", "layer_mapping", "setup"}));
    // Exactly one page may be the last. With the drill file present, strategy_bottom still has a
    // successor and so is not in the list.
    EXPECT_EQ(terminalPages(), (Ids{"strategy_drill"}));
    // Every page before the last may go on; the mapping page as well.
    for (const char* id : {"setup", "layer_mapping", "alignment_top", "alignment_bottom",
                           "strategy_top", "strategy_bottom"})
        EXPECT_TRUE(wizard->canAdvance(indexOf(id))) << id;

    // Without the drill file the Bottom strategy page is the last.
    pcb().sources.removeLast();
    // The same controller answers differently right after the record is gone, with no refresh in
    // between, so the last page is worked out from the current sources.
    EXPECT_EQ(terminalPages(), (Ids{"strategy_bottom"}));
    EXPECT_EQ(wizard->nextPageIndex(indexOf("strategy_bottom")), -1);
    // And without the Bottom copper the Top one.
    pcb().sources.removeLast();
    // The board is still double-sided here. The sources left, one Top copper, decide the last
    // strategy page, not the board mode alone.
    EXPECT_EQ(terminalPages(), (Ids{"strategy_top"}));
}

TEST_F(PcbWizardFlow, PinsGiveABoardWithoutTopCopperATopStrategyPage)
{
    add("bottom", SourceSide::Bottom, Layer::Copper);
    add("drill", SourceSide::SharedMechanical, Layer::Drill);
    pcb().boardMode = PCBBoardMode::DoubleSided;
    makeWizard();
    // Both the switch and the positions are reset, because Top pin work needs the two together.
    // This gives a known start without any.
    pcb().registrationPins.enabled = false;
    pcb().registrationPins.positions.clear();
    // Only strategy_top drops out of the walk. The Top alignment page stays, since the board is
    // double-sided and that page does not depend on Top copper.
    EXPECT_EQ(walkForward(), (Ids{"setup", "layer_mapping", "alignment_top", "alignment_bottom",
                                  "strategy_bottom", "strategy_drill"}));
    // Pins switched on but not laid out yet give no Top work.
    pcb().registrationPins.enabled = true;
    EXPECT_FALSE(wizard->hasProcessSource(Side::Top));
    PCBPointInfo pin;
    pin.x = 5.0;
    pin.y = 5.0;
    pcb().registrationPins.positions.append(pin);
    // One laid out pin is enough, provided the pins are switched on. The Top strategy page then
    // joins the walk in both directions.
    EXPECT_TRUE(wizard->hasProcessSource(Side::Top));
    EXPECT_EQ(walkForward(), (Ids{"setup", "layer_mapping", "alignment_top", "alignment_bottom",
                                  "strategy_top", "strategy_bottom", "strategy_drill"}));
    EXPECT_EQ(walkBack(indexOf("strategy_bottom")),
              (Ids{"strategy_bottom", "strategy_top", "alignment_bottom", "alignment_top",
                   "layer_mapping", "setup"}));
}

TEST_F(PcbWizardFlow, SingleSidedBoardsSkipTheOtherSidesPages)
{
    // A Top board with only drills goes from its alignment to drilling.
    add("drill", SourceSide::Top, Layer::Drill);
    pcb().boardMode = PCBBoardMode::SingleTop;
    // Registration pins would count as Top work and bring strategy_top back into the walk, as the
    // test before this one shows.
    pcb().registrationPins.enabled = false;
    makeWizard();
    EXPECT_TRUE(wizard->hasDrillProcessSource());
    // A drill file lying on the Top side is not a process source of that side. It counts through
    // hasDrillProcessSource alone, so the walk jumps from alignment_top straight to
    // strategy_drill.
    EXPECT_FALSE(wizard->hasProcessSource(Side::Top));
    EXPECT_EQ(walkForward(), (Ids{"setup", "layer_mapping", "alignment_top", "strategy_drill"}));
    EXPECT_EQ(walkBack(indexOf("strategy_drill")),
              (Ids{"strategy_drill", "alignment_top", "layer_mapping", "setup"}));
    EXPECT_EQ(terminalPages(), (Ids{"strategy_drill"}));

    // A Bottom board goes from the mapping page to the Bottom page, and
    // back.
    pcb().sources.clear();
    add("bottom", SourceSide::Bottom, Layer::Copper);
    pcb().boardMode = PCBBoardMode::SingleBottom;
    // In the stack alignment_top sits between these two pages, so the next page is not simply the
    // next index.
    EXPECT_EQ(wizard->pageId(wizard->nextPageIndex(indexOf("layer_mapping"))), "alignment_bottom");
    EXPECT_EQ(walkForward(),
              (Ids{"setup", "layer_mapping", "alignment_bottom", "strategy_bottom"}));
    EXPECT_EQ(walkBack(indexOf("strategy_bottom")),
              (Ids{"strategy_bottom", "alignment_bottom", "layer_mapping", "setup"}));

    // Nothing machinable: the alignment page is where it ends, and it
    // cannot go on.
    pcb().sources.first().status = PCBParseStatus::Error;
    EXPECT_EQ(wizard->nextPageIndex(indexOf("alignment_bottom")), -1);
    EXPECT_FALSE(wizard->canAdvance(indexOf("alignment_bottom")));
    // Having no next page does not make a page terminal. alignment_bottom leads nowhere here, yet
    // it is not a page from which generation starts, so the list is empty.
    EXPECT_TRUE(terminalPages().empty());
}

TEST_F(PcbWizardFlow, TheMappingPageGoesOnOnlyWithAUsableMapping)
{
    makeWizard();
    const int page = indexOf("layer_mapping");
    // No sources at all.
    pcb().boardMode = PCBBoardMode::SingleTop;
    EXPECT_FALSE(wizard->canAdvance(page));

    struct Source
    {
        SourceSide side;
        Layer type;
        PCBParseStatus status;
    };
    struct Case
    {
        const char* what;
        std::vector<Source> sources;
        bool advances;
    };
    const SourceSide top = SourceSide::Top;
    const SourceSide shared = SourceSide::SharedMechanical;
    const PCBParseStatus ready = PCBParseStatus::Ready;
    // The cases differ from the plain Top copper in a few points each. One shared Outline passes,
    // but a second valid Outline on Top blocks the page. Empty and Ignore files are passed over,
    // even an Ignore file with an Error status, but they do not count as something to machine: a
    // board made of them alone cannot go on.
    const Case cases[] = {
        {"one Top copper", {{top, Layer::Copper, ready}}, true},
        {"two Outlines, both valid",
         {{top, Layer::Copper, ready},
          {shared, Layer::Outline, ready},
          {top, Layer::Outline, ready}},
         false},
        {"Shared as Copper", {{top, Layer::Copper, ready}, {shared, Layer::Copper, ready}}, false},
        {"Shared as Drill", {{top, Layer::Copper, ready}, {shared, Layer::Drill, ready}}, true},
        {"Shared as Outline", {{top, Layer::Copper, ready}, {shared, Layer::Outline, ready}}, true},
        {"an Empty and an Ignore file beside a copper",
         {{top, Layer::Copper, ready},
          {top, Layer::Unknown, PCBParseStatus::Empty},
          {SourceSide::Unknown, Layer::Ignore, PCBParseStatus::Error}},
         true},
        {"only Empty and Ignore files",
         {{top, Layer::Unknown, PCBParseStatus::Empty},
          {SourceSide::Unknown, Layer::Ignore, ready}},
         false},
        {"an unknown side",
         {{top, Layer::Copper, ready}, {SourceSide::Unknown, Layer::Copper, ready}},
         false},
        {"an unknown type", {{top, Layer::Unknown, ready}}, false},
        {"an unparsed file", {{top, Layer::Copper, PCBParseStatus::Error}}, false},
        {"an unsupported file", {{top, Layer::Copper, PCBParseStatus::Unsupported}}, false},
    };
    for (const Case& c : cases) {
        pcb().sources.clear();
        int n = 0;
        for (const Source& s : c.sources) {
            // The ids run s1, s2, s3 within a case, so no two records share one. The byte array is
            // a named variable because add receives a bare pointer into it.
            const QByteArray id = QByteArray("s") + QByteArray::number(++n);
            PCBSourceRecord& record = add(id.constData(), s.side, s.type);
            // add always stores Ready, so the status of the case is written over it here, before
            // the next add can move the record.
            record.status = s.status;
        }
        EXPECT_EQ(wizard->canAdvance(page), c.advances) << c.what;
    }

    // What the file itself says against it, on an otherwise good mapping.
    const std::vector<std::pair<const char*, std::function<void(PCBSourceRecord&)>>> faults = {
        {"relative coordinates", [](PCBSourceRecord& r) { r.usesRelativeCoordinates = true; }},
        {"unsupported constructs",
         [](PCBSourceRecord& r) { r.unsupportedConstructs << QStringLiteral("G91"); }},
        {"needs review",
         [](PCBSourceRecord& r) { r.strMappingState = QStringLiteral("NeedsReview"); }},
        {"a conflict", [](PCBSourceRecord& r) { r.strMappingState = QStringLiteral("Conflict"); }},
    };
    // The record is built anew for each fault, so faults do not pile up. The page is first seen to
    // advance with the sound record, which pins the refusal that follows on the fault alone.
    for (const auto& fault : faults) {
        pcb().sources.clear();
        add("ok", top, Layer::Copper);
        EXPECT_TRUE(wizard->canAdvance(page));
        fault.second(pcb().sources.first());
        EXPECT_FALSE(wizard->canAdvance(page)) << fault.first;
    }
    // A good mapping on a board whose mode is not known yet.
    pcb().sources.clear();
    add("ok", top, Layer::Copper);
    pcb().boardMode = PCBBoardMode::Unknown;
    // The record is the same sound one that advanced in the loop above, so the unknown mode is the
    // sole reason for the refusal.
    EXPECT_FALSE(wizard->canAdvance(page));
}

TEST_F(PcbWizardFlow, AReopenedProjectShowsItsSavedPageWhileItExists)
{
    makeWizard();
    ProjectInfo& info = project();
    // No sources: an unknown id opens the setup page.
    info.nSchemePageIndex = 5;
    // The index was set to 5 beforehand so that the 0 expected next can only come from a write by
    // this call.
    wizard->restoreProjectPage(QStringLiteral("strategy_elsewhere"));
    EXPECT_EQ(info.nSchemePageIndex, 0);
    EXPECT_EQ(pcb().strCurrentWizardPageId, "setup");

    add("top", SourceSide::Top, Layer::Copper);
    pcb().boardMode = PCBBoardMode::SingleTop;
    stack->setCurrentIndex(0);
    wizard->restoreProjectPage(QStringLiteral("strategy_bottom"));
    // What counts is that the page exists in the stack, not that the board leads to it:
    // strategy_bottom is restored although this is a Top board with Top copper only.
    EXPECT_EQ(info.nSchemePageIndex, indexOf("strategy_bottom"));
    EXPECT_EQ(pcb().strCurrentWizardPageId, "strategy_bottom");
    EXPECT_EQ(stack->currentIndex(), 0) << "the caller shows the page";
    // With sources, a saved id that no longer names a page reopens the
    // mapping page.
    for (const char* vanished : {"strategy_elsewhere", ""}) {
        // An empty id is handled like an unknown one. The sources make the difference: with none
        // the project opens on setup, with one or more on the mapping page.
        wizard->restoreProjectPage(QString::fromLatin1(vanished));
        EXPECT_EQ(info.nSchemePageIndex, indexOf("layer_mapping")) << vanished;
        EXPECT_EQ(pcb().strCurrentWizardPageId, "layer_mapping");
    }
}

TEST_F(PcbWizardFlow, SetupRefillsTheMappingPageAndTheMappingPagePlacesTheLayers)
{
    importAndPlaceBoard();
    makeWizard();
    // The spies are attached after the import and the wizard's construction, so they count only
    // what the two steps below emit.
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    QSignalSpy view(wizard.get(), &PCBWorkflowController::sigViewUpdateRequested);
    EXPECT_TRUE(wizard->prepareToAdvance(0));
    QStringList shown;
    for (const PCBLayerMappingPanel::MappingItem& item : mapping->mappings())
        shown << item.sourceId;
    QStringList sources;
    for (const PCBSourceRecord& record : pcb().sources)
        sources << record.sourceId;
    // The sets compared next ignore order but would also hide a source listed twice. The count of
    // four catches that.
    EXPECT_EQ(shown.size(), 4);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()),
              QSet<QString>(sources.begin(), sources.end()));
    EXPECT_EQ(data.count(), 0) << "nothing was orphaned";

    const int page = indexOf("layer_mapping");
    ASSERT_TRUE(wizard->canAdvance(page));
    ModalScript boxes;
    EXPECT_TRUE(wizard->prepareToAdvance(page));
    EXPECT_TRUE(boxes.boxes.empty());
    // The setup step emitted nothing, so this one signal comes from placing the layers.
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(view.count(), 1);
    // The other pages have nothing to do first.
    EXPECT_TRUE(wizard->prepareToAdvance(indexOf("alignment_top")));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PcbWizardFlow, AFailedCheckOpensTheFailingPageBeforeTheWarning)
{
    add("top", SourceSide::Top, Layer::Copper);
    // The soldermask gives the Bottom strategy page a card, which the test needs to plant an old
    // mark on.
    add("mask", SourceSide::Bottom, Layer::Soldermask);
    add("drill", SourceSide::SharedMechanical, Layer::Drill);
    pcb().boardMode = PCBBoardMode::DoubleSided;
    makeWizard();
    // The refresh builds the cards and also fills layerStrategies, which the loop below picks the
    // copper process from.
    wizard->refreshStrategyPages();
    ASSERT_GT(cardCount(topStrategy), 0);
    // Only the Top copper process, without a tool: it cannot be generated.
    QList<PCBLayerStrategyInfo> copper;
    // The loop variable is a copy, so the edits reach the project only when the whole list is
    // replaced below.
    for (PCBLayerStrategyInfo process : pcb().layerStrategies)
        if (process.layerType == Layer::Copper && process.executionSide == Side::Top) {
            process.machiningEnabled = true;
            process.toolId.clear();
            // The tool is held in two places, toolId and this parameter. Both are emptied so that
            // neither can supply one.
            process.parameters.remove(QStringLiteral("copperToolIds"));
            copper.append(process);
        }
    ASSERT_EQ(copper.size(), 1);
    pcb().layerStrategies = copper;
    pcb().outlineFallbacks.clear();
    pcb().outlineSourceSide = Side::Unassigned;
    const int last = indexOf("strategy_drill");
    // The sources were left alone, so the drilling page is still the last although its process is
    // gone from the strategies. Being the last page and being allowed to advance are separate
    // questions.
    ASSERT_TRUE(wizard->isTerminalPage(last));
    EXPECT_FALSE(wizard->canAdvance(last));
    // A mark a former run left.
    bottomStrategy->focusGenerationError(Layer::Soldermask);
    ASSERT_EQ(marked(bottomStrategy), (QList<Layer>{Layer::Soldermask}));
    stack->setCurrentIndex(last);

    ModalScript boxes;
    QWidget* shownAtWarning = nullptr;
    QList<Layer> markedAtWarning;
    // The handler runs while the box is open. It has to record the page and the marks there, since
    // a look after prepareToAdvance returns could not tell whether they came before or after the
    // warning.
    boxes.act([&](QDialog&, const ModalSeam::BoxRecord&) {
        shownAtWarning = stack->currentWidget();
        markedAtWarning = marked(topStrategy);
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(wizard->prepareToAdvance(last));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].text, "Select a machining tool for the Top copper layer.");
    EXPECT_EQ(shownAtWarning, topStrategy);
    EXPECT_EQ(markedAtWarning, (QList<Layer>{Layer::Copper}));
    EXPECT_TRUE(marked(bottomStrategy).isEmpty()) << "the former marks go first";
}

TEST_F(PcbWizardFlow, AFailedGenerationFocusesTheFailingCardUntilCleared)
{
    add("cu", SourceSide::Top, Layer::Copper);
    add("silk", SourceSide::Top, Layer::Silkscreen);
    add("mask", SourceSide::Bottom, Layer::Soldermask);
    add("drill", SourceSide::SharedMechanical, Layer::Drill);
    pcb().boardMode = PCBBoardMode::DoubleSided;
    makeWizard();
    wizard->refreshStrategyPages();
    // The drilling page lists drill groups, which a board without hole
    // geometry has none of: there only the page is shown.
    for (PCBStrategyWidget* page : {topStrategy, bottomStrategy})
        ASSERT_GT(cardCount(page), 0) << page->pageId().toStdString();
    struct Case
    {
        Side side;
        Layer layer;
        PCBStrategyWidget* page;
    };
    // The order of the cases matters. Top copper comes before Top silkscreen on the same page, and
    // the last case expects the silkscreen mark alone, so a new focus must also drop the older
    // copper mark.
    const Case cases[] = {
        {Side::Bottom, Layer::Drill, drillStrategy},
        {Side::Top, Layer::Copper, topStrategy},
        {Side::Bottom, Layer::Soldermask, bottomStrategy},
        {Side::Top, Layer::Silkscreen, topStrategy},
    };
    for (const Case& c : cases) {
        // Going back to setup each time makes the page check prove a switch, also when two cases
        // share a page.
        stack->setCurrentIndex(0);
        wizard->focusGenerationError(c.side, c.layer);
        EXPECT_EQ(stack->currentWidget(), c.page);
        if (c.page != drillStrategy) {
            EXPECT_EQ(marked(c.page), (QList<Layer>{c.layer}));
        }
    }
    // A side without a strategy page: nothing changes.
    stack->setCurrentIndex(0);
    wizard->focusGenerationError(Side::Unassigned, Layer::Copper);
    EXPECT_EQ(stack->currentIndex(), 0);

    wizard->clearGenerationErrors();
    for (PCBStrategyWidget* page : {topStrategy, bottomStrategy, drillStrategy})
        EXPECT_TRUE(marked(page).isEmpty()) << page->pageId().toStdString();

    // Without a drill page a drill failure goes to its side's page.
    stack->removeWidget(drillStrategy);
    delete drillStrategy;
    drillStrategy = nullptr;
    // The call is the same as in the first case of the table. Only the stack differs, so
    // Side::Bottom now picks the page instead of the layer.
    wizard->focusGenerationError(Side::Bottom, Layer::Drill);
    EXPECT_EQ(stack->currentWidget(), bottomStrategy);
}

TEST_F(PcbWizardFlow, PlacementThatFailsKeepsTheUserOnTheMappingPage)
{
    // A source whose scene objects are gone cannot be placed.
    PCBSourceRecord& top = add("top", SourceSide::Top, Layer::Copper);
    top.displayName = QStringLiteral("top.gtl");
    // No scene object was made for this record, so the id leads to nothing. The record still
    // passes as Ready and confirmed, and the failure appears at placement, not at the mapping
    // check.
    top.objectReference.graphicsId = 9999;
    pcb().boardMode = PCBBoardMode::SingleTop;
    makeWizard();
    const int page = indexOf("layer_mapping");
    stack->setCurrentIndex(page);
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    ModalScript boxes;
    EXPECT_FALSE(wizard->prepareToAdvance(page));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tip");
    EXPECT_EQ(boxes.boxes[0].text,
              "The scene objects for PCB layer top.gtl could not be resolved.");
    EXPECT_EQ(stack->currentIndex(), page);
    // A successful placement emits this signal once, as the test with the imported board shows. A
    // failed one must not announce changed data.
    EXPECT_EQ(data.count(), 0);
}
