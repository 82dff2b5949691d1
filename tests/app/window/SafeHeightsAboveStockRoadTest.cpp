// Clearance and retract heights by hand in the program's own window, under
// the German locale: a 2D pocket in a drawn 60 x 40 mm rectangle with the
// library's 6 mm flat end, its start depth, clearance and retract typed on
// its panels. A height at or below the stock's top (or below the layer the
// start depth begins at) is marked on its field and refused at Calculate
// with the limit named; a retract above the clearance is asked about; the
// others are calculated and exported, and the written job, read with the
// audit's own reader, has no rapid across the stock at or below its top.
// A pocket stored with a height below the top (a project saved before the
// heights were checked) is refused at Export, and nothing is written.
#include "model/Paths.h"
#include "model/SafePosition.h"
#include "project/ProjectManager.h"
#include "tests/app/window/BoxSteps.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/OperationDialogRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/audit/AuditProgram.h"
#include "tests/support/WaitFor.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/operations/panels/PathSafePositionWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAbstractItemView>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cctype>
#include <cmath>
#include <string>

namespace {

using dialogroad::scrollToSee;
using testwait::pumpUntil;

// The stock's top in the pocket's work system: its origin is on the top.
constexpr double kTop = 0.0;

enum class Outcome {
    Written, // calculated and exported
    Refused, // refused at Calculate with `said`
    Asked,   // asked about at Calculate; "Calculate" then writes it
};

struct HeightsCase
{
    const char* name;
    const char* start; // typed in the German form
    const char* clearance;
    const char* retract;
    Outcome outcome;
    const char* said = ""; // the refusal, each finding a line
    bool clearanceMarked = false;
    bool retractMarked = false;
    // Machined on the bottom side: its system looks down at the turned
    // stock, whose top is that system's Z 0 as well.
    bool bottom = false;
};

const char kClearanceAtTop[] =
    "Clearance Height 0.000 mm is not above the stock top (Z 0.000 mm): the rapids at it would "
    "run through the stock. Set a Clearance Height above 0.000 mm.";
const char kRetractBelowTop[] =
    "Retract Height -1.000 mm is not above the stock top (Z 0.000 mm): the rapids at it would "
    "run through the stock. Set a Retract Height above 0.000 mm.";

const HeightsCase kCases[] = {
    {"shipped heights", "0", "10", "3", Outcome::Written},
    {"just above the top", "0", "0,5", "0,2", Outcome::Written},
    {"start below the top", "1", "5", "1", Outcome::Written},
    {"start above the top, retract above its layer", "-2", "8", "2,5", Outcome::Written},
    {"clearance inside the stock", "0", "-2", "3", Outcome::Refused,
     "Clearance Height -2.000 mm is not above the stock top (Z 0.000 mm): the rapids at it "
     "would run through the stock. Set a Clearance Height above 0.000 mm.",
     true},
    {"clearance at the top, retract inside", "0", "0", "-1", Outcome::Refused, nullptr, true, true},
    {"retract below the first layer", "-2", "8", "1", Outcome::Refused,
     "Retract Height 1.000 mm is below the Start Depth -2.000 mm (Z 2.000 mm), where the first "
     "layer starts: the rapids at it would run through the material above it. Set a Retract "
     "Height of at least 2.000 mm."},
    {"retract above the clearance", "0", "4", "6", Outcome::Asked},
    {"bottom side, shipped heights", "0", "10", "3", Outcome::Written, "", false, false, true},
    {"bottom side, start below its top", "1,5", "2", "0,5", Outcome::Written, "", false, false,
     true},
    {"bottom side, clearance at the top, retract inside", "0", "0", "-1", Outcome::Refused, nullptr,
     true, true, true},
};

// The refusal a case expects; null `said` stands for both heights at and
// below the top.
QString refusalOf(const HeightsCase& c)
{
    return c.said ? QString::fromUtf8(c.said)
                  : QString::fromUtf8(kClearanceAtTop) + '\n' + QString::fromUtf8(kRetractBelowTop);
}

// Every rapid that moves across (an X or Y word that changes the place)
// runs above the top over its whole travel; the count of those rapids.
int lateralRapidsAbove(const audit::ProgramRecord& program, double top)
{
    int lateral = 0;
    for (const audit::Move& move : program.moves) {
        if (move.code != 0)
            continue;
        const bool across = std::abs(move.to[0] - move.from[0]) > 1e-9 ||
                            std::abs(move.to[1] - move.from[1]) > 1e-9;
        if (!across)
            continue;
        ++lateral;
        EXPECT_TRUE(move.heightKnown) << "line " << move.line << ": " << move.text;
        EXPECT_GT(std::min(move.from[2], move.to[2]), top)
            << "line " << move.line << ": " << move.text;
    }
    return lateral;
}

class SafeHeightsAboveStock : public OperationDialogRoad,
                              public testing::WithParamInterface<HeightsCase>
{
protected:
    // A new project's rectangle, a 2D pocket 2 mm deep with the library's
    // 6 mm flat end, its dialog shown.
    testing::AssertionResult pocketDialog(bool bottom = false)
    {
        if (auto made = projectWithRectangle(design, files, 60, 40, drawing); !made)
            return made;
        if (bottom) {
            if (auto turned = onTheBottomSide(); !turned)
                return turned;
        }
        if (auto opened =
                roadsteps::openOperation(design, QStringLiteral("2D Pocket"), dialog, pocket);
            !opened)
            return opened;
        if (!byhand::type(dialog, QStringLiteral("lineEditEndDepth"), QStringLiteral("2")))
            return testing::AssertionFailure() << "the end depth cannot be typed";
        chooseInLibrary(QStringLiteral("Flat 6"));
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
        if (!list)
            return testing::AssertionFailure() << "no tool list";
        const bool empty = list->model()->rowCount() == 0;
        if (!byhand::click(dialog, empty ? QStringLiteral("pushButton_AddTool")
                                         : QStringLiteral("btnChooseTool")))
            return testing::AssertionFailure() << "the tool button cannot be clicked";
        if (script.boxes.size() != 1)
            return testing::AssertionFailure() << "the library was not asked for";
        script.boxes.clear();
        return testing::AssertionSuccess();
    }

    // On the operation list, the work-origin dialog takes the bottom side
    // too and the list's Bottom button shows it; the rectangle is added on
    // that side and picked.
    testing::AssertionResult onTheBottomSide()
    {
        if (!byhand::click(design.page, QStringLiteral("Next")))
            return testing::AssertionFailure() << "Next cannot be clicked";
        script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
            dialog.show();
            byhand::clickMark(byhand::find(&dialog, QStringLiteral("chkBottom")));
            byhand::click(&dialog, QStringLiteral("btnOKChange"));
            const int result = dialog.result();
            dialog.hide();
            return result;
        });
        if (!byhand::click(design.page, QStringLiteral("btnImgCoordinateEdit")))
            return testing::AssertionFailure() << "the work origin cannot be edited";
        if (auto shown = pumpUntil("the Bottom button",
                                   [&] {
                                       return byhand::onScreen(roadsteps::shownNamed(
                                           design.page, QStringLiteral("btnBottom")));
                                   });
            !shown)
            return shown;
        if (!byhand::click(design.page, QStringLiteral("btnBottom")))
            return testing::AssertionFailure() << "Bottom cannot be clicked";
        if (auto side = pumpUntil(
                "the bottom side",
                [] {
                    return ProjectManager::getInstance().getProjectInfo().emCurMachiningAngle == 1;
                });
            !side)
            return side;
        script.boxes.clear();
        script.answerFile({roadsteps::writeRectangleDxf(files.filePath("under.dxf"), 60, 40)});
        return roadsteps::addAndPickDrawing(design, drawing);
    }

    // The heights panel opened, as a user unfolds it, and the three
    // values typed.
    testing::AssertionResult typeHeights(const HeightsCase& c)
    {
        if (!scrollToSee(dialog, QStringLiteral("lineEditStartDepth")) ||
            !byhand::type(dialog, QStringLiteral("lineEditStartDepth"), c.start))
            return testing::AssertionFailure() << "the start depth cannot be typed";
        auto* panel = dialog->findChild<PathSafePositionWidget*>();
        if (!panel)
            return testing::AssertionFailure() << "no Safe Position panel";
        auto* clearance = panel->findChild<QWidget*>(QStringLiteral("lineEditClearanceHeight"));
        if (!clearance)
            return testing::AssertionFailure() << "no clearance field";
        if (!clearance->isVisible()) {
            auto* fold = panel->findChild<QWidget*>(QStringLiteral("btnWgtTitle"));
            if (!byhand::scrollTo(fold) || !byhand::click(fold))
                return testing::AssertionFailure() << "the panel cannot be unfolded";
        }
        for (const auto& [key, text] :
             {std::pair<QString, const char*>{"lineEditClearanceHeight", c.clearance},
              std::pair<QString, const char*>{"lineEditRetractHeight", c.retract}})
            if (!scrollToSee(dialog, key) || !byhand::type(panel, key, text))
                return testing::AssertionFailure() << key.toStdString() << " cannot be typed";
        return testing::AssertionSuccess();
    }

    bool marked(const QString& key) const
    {
        auto* field = dialog->findChild<UnitDoubleSpinBox*>(key);
        return field && field->property("invalid").toBool();
    }

    // Back on the operation list from the calculated pocket's dialog,
    // until its card shows.
    testing::AssertionResult backToList()
    {
        window->activateWindow();
        if (!byhand::click(design.page, QStringLiteral("btnImgReturn")))
            return testing::AssertionFailure() << "no way back to the list";
        auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        return pumpUntil("the pocket's card", [&] {
            QWidget* card = list ? list->cardOf(pocket->getId()) : nullptr;
            return card && byhand::onScreen(card);
        });
    }

    // The list's export by hand: the preview question answered "Send
    // Anyway", the dialog's Export clicked, `job` named.
    testing::AssertionResult exportByHand(const QString& job)
    {
        script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        });
        script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
        script.answerFile({job});
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainExportPath")))
            return testing::AssertionFailure() << "the export cannot be clicked";
        return testing::AssertionSuccess();
    }

    QTemporaryDir files;
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    BasePathWgt* dialog = nullptr;
    Paths* pocket = nullptr;
};

TEST_P(SafeHeightsAboveStock, RapidsRunAboveTheTopOrTheHeightIsRefused)
{
    const HeightsCase& c = GetParam();
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(pocketDialog(c.bottom));
    ASSERT_TRUE(typeHeights(c));
    EXPECT_EQ(marked(QStringLiteral("lineEditClearanceHeight")), c.clearanceMarked);
    EXPECT_EQ(marked(QStringLiteral("lineEditRetractHeight")), c.retractMarked);

    if (c.outcome == Outcome::Asked)
        script.act([](QDialog& box, const ModalSeam::BoxRecord& record) {
            EXPECT_EQ(record.buttons, QStringList({"Calculate", "Cancel"}));
            return roadsteps::clickInBox(box, QStringLiteral("Calculate"));
        });
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("btnMainCalculate")));
    if (c.outcome == Outcome::Refused) {
        ASSERT_TRUE(pumpUntil("the refusal", [&] { return !script.boxes.empty(); }));
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.front().text,
                  QStringLiteral("The operation cannot be calculated:\n") + refusalOf(c));
        EXPECT_EQ(pocket->getPathState(), PathState::None);
        EXPECT_TRUE(pocket->getMapGcodeMeshesUuid().empty());
        return;
    }
    ASSERT_TRUE(pumpUntil("the toolpath", [&] {
        return pocket->getPathState() != PathState::None;
    })) << roadsteps::saidInBoxes(script);
    ASSERT_EQ(pocket->getPathState(), PathState::Success) << roadsteps::saidInBoxes(script);
    if (c.outcome == Outcome::Asked) {
        ASSERT_FALSE(script.boxes.empty());
        EXPECT_EQ(script.boxes.front().text.toStdString(),
                  "The Retract Height 6.000 mm is above the Clearance Height 4.000 mm: the tool "
                  "would lift higher between cuts than it comes in and leaves at. Calculate with "
                  "these heights?");
    } else {
        EXPECT_TRUE(script.boxes.empty()) << roadsteps::saidInBoxes(script);
    }
    script.boxes.clear();
    ASSERT_TRUE(backToList());

    const QString job = files.filePath("pocket.nc");
    ASSERT_TRUE(exportByHand(job));
    ASSERT_TRUE(pumpUntil("the job written", [&] { return QFile::exists(job); }))
        << roadsteps::saidInBoxes(script);
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The bottom side's job is written in its own system: the origin on
    // the stock's bottom face, turned over.
    const QRegularExpression origin(QStringLiteral(";@KSW\\|ORIGIN\\|id=(\\d+)"));
    const QRegularExpressionMatch written = origin.match(QString::fromUtf8(text));
    ASSERT_TRUE(written.hasMatch());
    const int code = written.captured(1).toInt();
    EXPECT_EQ(code >= 5 && code <= 9, c.bottom) << code;
    const audit::ProgramRecord program = audit::readProgram(text.toStdString());
    EXPECT_TRUE(program.problems.empty()) << program.problems.front();
    EXPECT_GT(lateralRapidsAbove(program, kTop), 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, SafeHeightsAboveStock, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HeightsCase>& info) {
                             std::string name;
                             for (const char* at = info.param.name; *at; ++at)
                                 if (std::isalnum(static_cast<unsigned char>(*at)))
                                     name += *at;
                             return name;
                         });

// A pocket stored with its clearance below the top, as a project saved
// before the heights were checked holds it, is never written: Export says
// which toolpath and why, and asks for no file.
using SafeHeightsAboveStockAtExport = SafeHeightsAboveStock;

TEST_F(SafeHeightsAboveStockAtExport, AStoredHeightInsideTheStockIsNotWritten)
{
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(pocketDialog());
    ASSERT_TRUE(typeHeights(kCases[0]));
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(
        pumpUntil("the toolpath", [&] { return pocket->getPathState() != PathState::None; }));
    ASSERT_EQ(pocket->getPathState(), PathState::Success) << roadsteps::saidInBoxes(script);
    SafePosition stored = pocket->getSafePosition();
    stored.setSafeZ(-2.0);
    pocket->setSafePosition(stored);
    script.boxes.clear();
    ASSERT_TRUE(backToList());

    const QString job = files.filePath("inside.nc");
    const std::size_t fileDialogs = script.files.size();
    ASSERT_TRUE(exportByHand(job));
    ASSERT_TRUE(pumpUntil("the refusal", [&] { return script.boxes.size() >= 3; }))
        << roadsteps::saidInBoxes(script);
    EXPECT_EQ(script.boxes[2].text,
              "The job is not written: these toolpaths would rapid through the stock:\n" +
                  pocket->getPathName() +
                  ": Clearance Height -2.000 mm is not above the stock top (Z 0.000 mm): the "
                  "rapids at it would run through the stock. Set a Clearance Height above "
                  "0.000 mm.\n\nRaise the heights on the operation's Safe Position panel and "
                  "calculate it again.");
    EXPECT_EQ(script.files.size(), fileDialogs);
    EXPECT_FALSE(QFile::exists(job));
}

} // namespace
