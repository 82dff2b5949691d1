// Clearance and retract heights by hand in the program's own window, under
// the German locale: a 2D pocket in a drawn 60 x 40 mm rectangle with the
// library's 6 mm flat end, its start depth, clearance and retract typed on
// its panels, on the top and the bottom side, for the edges of the rule and
// seeded draws. A height at or below the stock's top (or below the layer
// the start depth begins at) is marked on its field and refused at
// Calculate with the limit named; a retract above the clearance is asked
// about; the others are calculated and exported, and the written job, read
// with the audit's own reader, has no rapid naming X or Y at or below the
// top or below the first layer.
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

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using dialogroad::scrollToSee;
using testwait::pumpUntil;

// The stock's top in the pocket's work system: its origin is on the top.
constexpr double kTop = 0.0;

enum class Outcome {
    Written, // calculated and exported
    Refused, // refused at Calculate, each height that fails named
    Asked,   // asked about at Calculate; "Calculate" then writes it
};

struct HeightsCase
{
    std::string name;
    double start;
    double clearance;
    double retract;
    // Machined on the bottom side: its system looks down at the turned
    // stock, whose top is that system's Z 0 as well.
    bool bottom = false;
};

void PrintTo(const HeightsCase& c, std::ostream* out)
{
    *out << c.name << " (start " << c.start << ", clearance " << c.clearance << ", retract "
         << c.retract << (c.bottom ? ", bottom side)" : ", top side)");
}

// As a user types it under the German locale.
QString typed(double value)
{
    return QString::number(value, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString mm(double value)
{
    return QString::number(value, 'f', 3);
}

// The Z the first layer starts at: above the top for a negative start
// depth, else the top.
double firstLayer(const HeightsCase& c)
{
    return std::max(kTop, -c.start);
}

// The rule, as the user reads it: a height at or below the top is refused
// (and marked on its field as typed), and so is one below the layer a
// negative start depth begins at.
QString findingOf(const char* name, double height, const HeightsCase& c)
{
    if (height <= kTop)
        return QStringLiteral("%1 %2 mm is not above the stock top (Z %3 mm): the rapids at it "
                              "would run through the stock. Set a %1 above %3 mm.")
            .arg(QLatin1String(name), mm(height), mm(kTop));
    if (height < firstLayer(c))
        return QStringLiteral("%1 %2 mm is below the Start Depth %3 mm (Z %4 mm), where the "
                              "first layer starts: the rapids at it would run through the "
                              "material above it. Set a %1 of at least %4 mm.")
            .arg(QLatin1String(name), mm(height), mm(c.start), mm(firstLayer(c)));
    return QString();
}

QStringList findingsOf(const HeightsCase& c)
{
    QStringList out;
    for (const QString& finding :
         {findingOf("Clearance Height", c.clearance, c), findingOf("Retract Height", c.retract, c)})
        if (!finding.isEmpty())
            out << finding;
    return out;
}

Outcome outcomeOf(const HeightsCase& c)
{
    if (!findingsOf(c).isEmpty())
        return Outcome::Refused;
    return c.retract > c.clearance ? Outcome::Asked : Outcome::Written;
}

// The edges of the rule on both sides, then seeded draws over the same
// ranges (the end depth is 2 mm, so a start depth stays above it).
std::vector<HeightsCase> heightsCases()
{
    std::vector<HeightsCase> cases = {
        {"shipped heights", 0, 10, 3},
        {"just above the top", 0, 0.5, 0.2},
        {"start below the top", 1, 5, 1},
        {"start above the top, retract on its layer", -2, 8, 2},
        {"clearance inside the stock", 0, -2, 3},
        {"clearance at the top, retract inside", 0, 0, -1},
        {"retract below the first layer", -2, 8, 1},
        {"retract above the clearance", 0, 4, 6},
        {"bottom side, shipped heights", 0, 10, 3, true},
        {"bottom side, start below its top", 1.5, 2, 0.5, true},
        {"bottom side, clearance at the top, retract inside", 0, 0, -1, true},
        {"bottom side, retract below the first layer", -1, 5, 0.5, true},
    };
    const double heights[] = {-2, -0.5, 0, 0.2, 1, 2.5, 3, 5, 10};
    const double starts[] = {-2.5, -1, 0, 0.5, 1.5};
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 draw(seed);
        const auto pick = [&](const auto& from) {
            return from[std::uniform_int_distribution<std::size_t>(0, std::size(from) - 1)(draw)];
        };
        HeightsCase c{"seed " + std::to_string(seed), pick(starts), pick(heights), pick(heights)};
        c.bottom = seed % 2 == 0;
        cases.push_back(c);
    }
    return cases;
}

// No rapid that names X or Y runs at or below the top, nor below the first
// layer, over its whole travel; the count of those rapids.
int rapidsAcrossAbove(const audit::ProgramRecord& program, double lowest)
{
    static const QRegularExpression comment(QStringLiteral("\\(.*?\\)|;.*$"));
    static const QRegularExpression acrossWord(QStringLiteral("[XY]\\s*[-+.0-9]"),
                                               QRegularExpression::CaseInsensitiveOption);
    int across = 0;
    for (const audit::Move& move : program.moves) {
        if (move.code != 0)
            continue;
        const QString words = QString::fromStdString(move.text).remove(comment);
        if (!acrossWord.match(words).hasMatch())
            continue;
        ++across;
        EXPECT_TRUE(move.heightKnown) << "line " << move.line << ": " << move.text;
        const double low = std::min(move.from[2], move.to[2]);
        EXPECT_GT(low, kTop) << "line " << move.line << ": " << move.text;
        EXPECT_GE(low, lowest - 1e-9) << "line " << move.line << ": " << move.text;
    }
    return across;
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
            !byhand::type(dialog, QStringLiteral("lineEditStartDepth"), typed(c.start)))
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
             {std::pair<QString, double>{"lineEditClearanceHeight", c.clearance},
              std::pair<QString, double>{"lineEditRetractHeight", c.retract}})
            if (!scrollToSee(dialog, key) || !byhand::type(panel, key, typed(text)))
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
    const Outcome outcome = outcomeOf(c);
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(pocketDialog(c.bottom));
    ASSERT_TRUE(typeHeights(c));
    EXPECT_EQ(marked(QStringLiteral("lineEditClearanceHeight")), c.clearance <= kTop);
    EXPECT_EQ(marked(QStringLiteral("lineEditRetractHeight")), c.retract <= kTop);

    if (outcome == Outcome::Asked)
        script.act([](QDialog& box, const ModalSeam::BoxRecord& record) {
            EXPECT_EQ(record.buttons, QStringList({"Calculate", "Cancel"}));
            return roadsteps::clickInBox(box, QStringLiteral("Calculate"));
        });
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("btnMainCalculate")));
    if (outcome == Outcome::Refused) {
        ASSERT_TRUE(pumpUntil("the refusal", [&] { return !script.boxes.empty(); }));
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.front().text,
                  QStringLiteral("The operation cannot be calculated:\n") +
                      findingsOf(c).join(QLatin1Char('\n')));
        EXPECT_EQ(pocket->getPathState(), PathState::None);
        EXPECT_TRUE(pocket->getMapGcodeMeshesUuid().empty());
        return;
    }
    ASSERT_TRUE(pumpUntil("the toolpath", [&] {
        return pocket->getPathState() != PathState::None;
    })) << roadsteps::saidInBoxes(script);
    ASSERT_EQ(pocket->getPathState(), PathState::Success) << roadsteps::saidInBoxes(script);
    if (outcome == Outcome::Asked) {
        ASSERT_FALSE(script.boxes.empty());
        EXPECT_EQ(script.boxes.front().text,
                  QStringLiteral("The Retract Height %1 mm is above the Clearance Height %2 mm: "
                                 "the tool would lift higher between cuts than it comes in and "
                                 "leaves at. Calculate with these heights?")
                      .arg(mm(c.retract), mm(c.clearance)));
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
    EXPECT_GT(rapidsAcrossAbove(program, firstLayer(c)), 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, SafeHeightsAboveStock, testing::ValuesIn(heightsCases()),
                         [](const testing::TestParamInfo<HeightsCase>& info) {
                             std::string name;
                             for (const char at : info.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(at)))
                                     name += at;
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
    ASSERT_TRUE(typeHeights(heightsCases().front()));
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
