// What every operation dialog shares: the forms and their object names, the
// kind's defaults shown until an operation arrives, retranslation, the title
// strip's name rules, the rename and apply names, one cutter list per apply,
// refusing an operation of its kind that it cannot edit, leaving once on
// Escape, and the check before anything is written.
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "tests/support/WaitFor.h"
#include "tests/ui/operations/dialogs/DialogFacade.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/DefaultParamFiles.h"
#include "model/Pocket2DPath.h"
#include "model/RotationV4DPath.h"
#include "model/RotationVReliefPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/dialogs/Chamfer2DPathWgt.h"
#include "ui/operations/dialogs/Chamfer3DPathWgt.h"
#include "ui/operations/dialogs/Contour2DPathWgt.h"
#include "ui/operations/dialogs/Contour3DPathWgt.h"
#include "ui/operations/dialogs/Pocket3DPathWgt.h"
#include "ui/operations/dialogs/Relief4AxisPathWgt.h"
#include "ui/operations/dialogs/Thread3DPathWgt.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathSafePositionWidget.h"
#include "ui/operations/panels/PathStrategyWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/operations/panels/PathToolWidget.h"
#include "widgets/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace panelkit;

// The tool is a bare heap object with no owner yet, so every caller hands it straight to
// appendTool. cutter(3) gives "Flat 3", number 3, feed 1000; the feed is a parameter so that a
// test can go past a limit.
Tool* cutter(int number, int feed = 1000)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Flat %1").arg(number));
    tool->setToolNumber(number);
    tool->setFeedrate(feed);
    return tool;
}

// The order of the numbers matters: an apply keeps the first cutter and names the operation after
// it. An empty list gives an operation without tools. The name is stored as passed, so a test can
// give it a bracket that does not match its tools.
std::unique_ptr<Chamfer2DPath> chamfer(const QString& name, QList<int> numbers)
{
    auto path = std::make_unique<Chamfer2DPath>();
    path->setType(PathType::Chamfer2D);
    path->setPathName(name);
    for (int number : numbers)
        path->appendTool(cutter(number));
    return path;
}

// Every operation the dialog sends back, in order.
std::shared_ptr<std::vector<Paths*>> backsOf(BasePathWgt& dialog)
{
    // The list is shared between the caller and the connected lambda, so it stays valid for as
    // long as the connection lives, even after the test's own pointer has gone.
    auto backs = std::make_shared<std::vector<Paths*>>();
    // A null path is recorded like any other; leaving without an apply shows up as a null entry.
    QObject::connect(&dialog, &BasePathWgt::sigBackToPathList,
                     [backs](Paths* path) { backs->push_back(path); });
    return backs;
}

// Fixture for tests on one 2D chamfer dialog. The project manager and the box answerer are shared
// by the whole program, so both are put back around each test.
class DialogBase : public testing::Test
{
protected:
    void SetUp() override
    {
        ProjectManager::getInstance().resetProjectInfo();
        // Every box is recorded and answered Yes, so no apply waits on one.
        previous = ModalSeam::setBoxAnswerer([this](QDialog&, const ModalSeam::BoxRecord& box) {
            // Kept so that a test can check how many boxes came up and what they said.
            boxes << box;
            return int(QMessageBox::Yes);
        });
    }
    void TearDown() override
    {
        // The answerer set in SetUp captures this fixture, so it must be taken out before the
        // fixture is destroyed.
        ModalSeam::setBoxAnswerer(previous);
        ProjectManager::getInstance().resetProjectInfo();
    }

    PathTitleWidget* title() { return child<PathTitleWidget>(&dialog, "widget_pathTitle"); }
    QPushButton* calculate() { return child<QPushButton>(&dialog, "btnMainCalculate"); }

    // As a member it is built before SetUp runs and destroyed after TearDown, so its constructor
    // runs before the project is reset and before the boxes are answered.
    Chamfer2DPathWgt dialog;
    QList<ModalSeam::BoxRecord> boxes;
    ModalSeam::BoxAnswerer previous;
};

// The panels of a form in their order in the scroll area.
QStringList panelsOf(const QWidget& dialog)
{
    QStringList names;
    const auto* contents = child<QWidget>(&dialog, "scrollAreaWidgetContents_2");
    // A missing contents widget gives an empty list instead of a crash. Layout items that hold no
    // widget, such as spacers, are skipped, so the expected lists name widgets alone.
    for (int i = 0; contents && i < contents->layout()->count(); ++i)
        if (QWidget* panel = contents->layout()->itemAt(i)->widget())
            names << panel->objectName();
    return names;
}

TEST(DialogBaseForms, CarryTheirObjectNamesSizesAndTexts)
{
    Chamfer2DPathWgt flat;
    Chamfer3DPathWgt solid(dialogFacade());
    Contour3DPathWgt solidContour(dialogFacade());
    Contour2DPathWgt contour(dialogFacade());
    Thread3DPathWgt thread(dialogFacade());
    // The three panels that open four of the five forms. The thread form puts widget_ThreadType
    // before widget_Tool, so it spells out its own list.
    const QStringList base{"widget_Depth", "widget_SafePosition", "widget_Tool"};
    // One row per form. The order of the panels counts, because the whole list is compared, and
    // the close button is looked up by a name that differs between forms.
    const struct
    {
        BasePathWgt* dialog;
        QStringList panels;
        const char* close;
        int titleHeight;
        QSize size;
    } cases[] = {
        {&flat, base + QStringList{"widget_Strategy"}, "pushButton_cancel_2", 40, {336, 418}},
        {&solid, base + QStringList{"widget_Strategy"}, "pushButton_cancel_2", 48, {369, 278}},
        {&solidContour,
         base + QStringList{"widget_Strategy", "widget_StrategyClear", "widget_LayerStrategy",
                            "widget_RamingStrategy", "pushButton_fold_tab", "label_tip_tab",
                            "widget_6", "line_6"},
         "pushButton_cancel",
         40,
         {399, 646}},
        {&contour,
         base + QStringList{"widget_Strategy", "widget_LayerStrategy", "widget_RamingStrategy",
                            "widget_tab_header", "widget_6"},
         "pushButton_cancel",
         40,
         {336, 418}},
        {&thread,
         QStringList{"widget_Depth", "widget_SafePosition", "widget_ThreadType", "widget_Tool",
                     "widget_Strategy"},
         "pushButton_cancel_2",
         40,
         {336, 418}},
    };
    for (const auto& c : cases) {
        // Names the dialog class in a failure, since the five rows run through the same checks.
        SCOPED_TRACE(c.dialog->metaObject()->className());
        EXPECT_EQ(panelsOf(*c.dialog), c.panels);
        auto* title = child<PathTitleWidget>(c.dialog, "widget_pathTitle");
        // Stops the test here, because the following lines dereference the pointer.
        ASSERT_NE(title, nullptr);
        // Equal minimum and maximum mean a fixed height: 48 for the 3D chamfer, 40 for the others.
        EXPECT_EQ(title->minimumHeight(), c.titleHeight);
        EXPECT_EQ(title->maximumHeight(), c.titleHeight);
        EXPECT_EQ(c.dialog->titlePanel(), title);
        EXPECT_NE(child<QScrollArea>(c.dialog, "scrollArea"), nullptr);
        EXPECT_EQ(child<QPushButton>(c.dialog, "btnMainCalculate")->text(), "Calculate");
        auto* close = child<QPushButton>(c.dialog, c.close);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), "Close");
        EXPECT_EQ(close->shortcut(), QKeySequence(Qt::Key_Escape));
        // Read before the dialog is ever shown, so this is the size the form sets itself, not one
        // a window manager gave it.
        EXPECT_EQ(c.dialog->size(), c.size);
        EXPECT_EQ(c.dialog->windowTitle(), "Dialog");
        // Hosted in the page without a frame, hidden until shown.
        EXPECT_TRUE(c.dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(c.dialog->isHidden());
    }
    // With a single strategy panel in the form, the base dialog finds it without help.
    EXPECT_EQ(flat.strategyPanel(), child<PathStrategyWidget>(&flat, "widget_Strategy"));
    // Two strategy panels, of which the dialog itself picks one.
    EXPECT_EQ(solidContour.strategyPanel(), nullptr);
    EXPECT_NE(child<QWidget>(&solid, "line"), nullptr);
}

// Follows two values both ways: 0 is stored and must show as the outside button, then the clicks
// must bring back 1 for position and direction.
TEST_F(DialogBase, TheStrategyPanelLoadsAndStoresTheChamfer)
{
    auto path = chamfer("[T1]Edge", {1});
    path->setContourPosition(ContourPosition(0));
    path->setWorkDirection(WorkDirection(0));
    dialog.setPathInfo(path.get());
    showSettled(&dialog);
    PathStrategyWidget* strategy = dialog.strategyPanel();
    EXPECT_TRUE(child<QRadioButton>(strategy, "radioBtnPositionOutSideNoVector")->isChecked());
    click(child<QRadioButton>(strategy, "radioBtnPositionInSideNoVector"));
    click(child<QRadioButton>(strategy, "radioBtnClimb"));
    // The answer of the connected slot decides the apply: 0 lets it through, while -1 refuses it,
    // as in RefusedApplySendsNoBack.
    QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [](Paths*) { return 0; });
    click(calculate());
    // Read from the operation, not the panel, so this proves that the apply wrote the choice back.
    EXPECT_EQ(static_cast<int>(path->getContourPosition()), 1);
    EXPECT_EQ(static_cast<int>(path->getWorkDirection()), 1);
}

// The user's data below a private home, where the kinds' default files live.
class DialogBaseDefaults : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // Test mode sends QStandardPaths to separate test folders, and the HOME set just before
        // puts those that depend on it inside the temporary folder.
        QStandardPaths::setTestModeEnabled(true);
        ProjectManager::getInstance().resetProjectInfo();
    }
    void TearDown() override
    {
        ProjectManager::getInstance().resetProjectInfo();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
    }

    // The folder and its contents are deleted with the fixture, which happens after TearDown has
    // put the old HOME back.
    QTemporaryDir home;
    QByteArray previousHome;
};

// The defaults are read while a dialog is being built, so this fixture has no dialog member: each
// one is made at the point where the file is missing or present.
TEST_F(DialogBaseDefaults, TheKindsDefaultsFillTheDialogUntilAnOperationArrives)
{
    {
        Chamfer2DPathWgt bare;
        EXPECT_EQ(bare.getPathInfo(), nullptr); // no defaults file
        // With nothing held, the title falls back to the name of the kind.
        EXPECT_EQ(bare.titlePanel()->getTitle(), "2D Chamfer");
        EXPECT_FALSE(child<QPushButton>(&bare, "btnMainCalculate")->isEnabled());
    }
    Chamfer2DPath stored;
    stored.setType(PathType::Chamfer2D);
    stored.setPathName(QStringLiteral("[T6]Usual edge"));
    stored.setDepth(Depth(0.25, 2.5));
    stored.save_file(stored.toJson(), QString());
    // Checks the exact file name, so a failure here tells a store problem from a load problem in
    // the dialog below.
    ASSERT_TRUE(QFile::exists(DefaultParamFiles::projectFolder() + "Chamfer2DPath.json"));

    Chamfer2DPathWgt dialog;
    Paths* defaults = dialog.getPathInfo();
    ASSERT_NE(defaults, nullptr);
    // The dialog builds its own object from the file; it shares the values of the stored one but
    // not its address.
    EXPECT_NE(defaults, &stored);
    EXPECT_TRUE(dynamic_cast<Chamfer2DPath*>(defaults));
    EXPECT_EQ(defaults->getType(), PathType::Chamfer2D);
    // The title rule holds for defaults too: "[T6]Usual edge" shows as "Usual edge".
    EXPECT_EQ(dialog.titlePanel()->getTitle(), "Usual edge");
    // The end depth 2.5 is checked in the loaded operation and then in the panel's field, as
    // either could be right without the other.
    EXPECT_DOUBLE_EQ(defaults->getDepth()->getEndDepth(), 2.5);
    EXPECT_EQ(field(dialog.depthPanel(), "lineEditEndDepth")->getValue(), 2.5);
    EXPECT_TRUE(child<QPushButton>(&dialog, "btnMainCalculate")->isEnabled());
    // It belongs to no project.
    EXPECT_EQ(ProjectManager::getInstance().getPathFromID(defaults->getId()), nullptr);

    // The page's operation takes its place; the other kinds read their own file.
    auto real = chamfer("[T2]Real", {2});
    dialog.setPathInfo(real.get());
    EXPECT_EQ(dialog.getPathInfo(), real.get());
    EXPECT_EQ(dialog.titlePanel()->getTitle(), "Real");
    // A 2D chamfer file exists by now, yet the 3D chamfer dialog stays empty, so defaults do not
    // leak between kinds.
    Chamfer3DPathWgt other(dialogFacade());
    EXPECT_EQ(other.getPathInfo(), nullptr);
}

// Answers every text of the dialogs' forms in a made-up language.
class TestLanguage : public QTranslator
{
public:
    // A translator with nothing loaded reports itself empty, and installTranslator sends no
    // LanguageChange event for an empty one. Without this override the dialogs would never hear of
    // the new language.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override
    {
        const QByteArray text(source);
        // The context is the class name of the form, such as Chamfer2DPathWgt. A null string means
        // no translation, so texts of other classes stay as they are.
        if (!QByteArray(context).endsWith("PathWgt"))
            return QString();
        if (text == "Calculate")
            return QStringLiteral("Rechnen");
        if (text == "Close")
            return QStringLiteral("Schliessen");
        // The shortcut is itself a translated text, so a changed key shows that retranslation sets
        // it again: "Esc" becomes "F4", which is read as Qt::Key_F4.
        if (text == "Esc")
            return QStringLiteral("F4");
        if (text == "Dialog")
            return QStringLiteral("Fenster");
        return QString();
    }
};

TEST(DialogBaseRetranslation, MarkedDialogsSetTheirTextsAgainTheOthersKeepThem)
{
    Chamfer2DPathWgt flat;
    Chamfer3DPathWgt solid(dialogFacade());
    Contour3DPathWgt solidContour(dialogFacade());
    Contour2DPathWgt contour(dialogFacade());
    Pocket3DPathWgt keeps; // builds its texts once
    Thread3DPathWgt keepsToo(dialogFacade());
    TestLanguage language;
    QCoreApplication::installTranslator(&language);
    // QApplication passes the language change on to top-level windows as posted events, so the
    // texts change when the event loop runs, not inside installTranslator.
    QCoreApplication::processEvents();
    for (BasePathWgt* dialog : std::vector<BasePathWgt*>{&flat, &solid, &solidContour, &contour}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        EXPECT_EQ(child<QPushButton>(dialog, "btnMainCalculate")->text(), "Rechnen");
        // The forms call the button pushButton_cancel or pushButton_cancel_2, so it is found by
        // the common start. value(0) gives null when nothing matches, which the next check
        // catches.
        QPushButton* close =
            dialog->findChildren<QPushButton*>(QRegularExpression("^pushButton_cancel")).value(0);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), "Schliessen");
        EXPECT_EQ(close->shortcut(), QKeySequence(Qt::Key_F4));
        EXPECT_EQ(dialog->windowTitle(), "Fenster");
    }
    // These two get the same event and the same translations on offer, but keep the texts from
    // their construction.
    for (BasePathWgt* dialog : std::vector<BasePathWgt*>{&keeps, &keepsToo}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        EXPECT_EQ(child<QPushButton>(dialog, "btnMainCalculate")->text(), "Calculate");
        EXPECT_EQ(dialog->windowTitle(), "Dialog");
    }
    // The kind title is the operation's business, not the form's.
    EXPECT_EQ(flat.titlePanel()->getTitle(), "2D Chamfer");
    // Removing the translator sends a second language change, so the marked dialogs must go back
    // to the source texts.
    QCoreApplication::removeTranslator(&language);
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QPushButton>(&flat, "btnMainCalculate")->text(), "Calculate");
}

TEST_F(DialogBase, TitleShowsTheNameAfterTheFirstBracket)
{
    // The cut is at the first closing bracket: "A]B]C" gives "B]C", not "C". A name without one is
    // shown whole.
    const struct
    {
        const char* name;
        const char* title;
    } cases[] = {{"[T3]Outer edge", "Outer edge"}, {"A]B]C", "B]C"}, {"Plain", "Plain"}};
    for (const auto& c : cases) {
        auto path = chamfer(c.name, {3});
        dialog.setPathInfo(path.get());
        EXPECT_EQ(title()->getTitle(), c.title) << c.name;
    }
}

// A rename replaces the whole name and builds the prefix from the tools held now, so "[T3]Old"
// with tools 3 and 5 becomes "[T3,5]Edge". An apply differs: it names the first tool alone.
TEST_F(DialogBase, RenameListsEveryToolNumber)
{
    auto path = chamfer("[T3]Old", {3, 5});
    dialog.setPathInfo(path.get());
    QStringList renamed;
    std::vector<std::string> ids;
    QObject::connect(&dialog, &BasePathWgt::sigChangePathName,
                     [&](const std::string& id, const QString& name) {
                         ids.push_back(id);
                         renamed << name;
                     });
    // Emitting the strip's signal stands in for typing a new name; the text carries no prefix, the
    // dialog adds it.
    emit title()->sigPathNameChanged(QStringLiteral("Edge"));
    EXPECT_EQ(path->getPathName(), "[T3,5]Edge");
    EXPECT_EQ(renamed, QStringList{"[T3,5]Edge"});
    EXPECT_EQ(ids, std::vector<std::string>{path->getId()});
    // A rename also makes the operation the project's current one.
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), path.get());

    // Without tools there is no prefix at all, not an empty "[T]".
    auto bare = chamfer("Old", {});
    dialog.setPathInfo(bare.get());
    emit title()->sigPathNameChanged(QStringLiteral("Edge"));
    EXPECT_EQ(bare->getPathName(), "Edge");
}

TEST_F(DialogBase, ApplyNamesAfterTheFirstToolAndHoldsOneList)
{
    auto path = chamfer("[T4]Edge", {4, 7});
    // Starts at 3 so that the check for 0 after the applies shows a real reset.
    path->setPathOrder(PathOrder{3});
    dialog.setPathInfo(path.get());
    showSettled(&dialog);
    int applies = 0;
    QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [&applies](Paths*) {
        ++applies;
        return 0;
    });
    const std::shared_ptr<std::vector<Paths*>> backs = backsOf(dialog);
    // Three applies: each replaces the cutters by one fresh list (the old
    // ones freed, which LeakSanitizer builds check), never adds to them.
    for (int i = 1; i <= 3; ++i) {
        click(calculate());
        EXPECT_EQ(applies, i);
        EXPECT_EQ(path->getPathName(), "[T4]Edge");
        // Two cutters went in, 4 and 7; the first apply leaves one copy of the first. ASSERT
        // guards the at(0) below.
        ASSERT_EQ(path->getTools().size(), 1);
        EXPECT_EQ(path->getTools().at(0)->getToolNumber(), 4);
    }
    EXPECT_EQ(static_cast<int>(path->getPathOrder()), 0);
    EXPECT_EQ(path->getType(), PathType::Chamfer2D);
    // One back per apply, each carrying the same operation, so applying changes it in place.
    EXPECT_EQ(*backs, std::vector<Paths*>(3, path.get()));
}

TEST_F(DialogBase, RefusedApplySendsNoBack)
{
    auto path = chamfer("[T4]Edge", {4});
    dialog.setPathInfo(path.get());
    showSettled(&dialog);
    int applies = 0;
    QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [&applies](Paths*) {
        ++applies;
        // A negative answer refuses the apply; the slot is still called once, but the page is not
        // told to go back.
        return -1;
    });
    const std::shared_ptr<std::vector<Paths*>> backs = backsOf(dialog);
    click(calculate());
    EXPECT_EQ(applies, 1);
    EXPECT_TRUE(backs->empty());
}

// Two refusals with different results: an operation of the dialog's kind that it cannot edit
// empties the dialog, while one of another kind leaves the held operation alone.
TEST_F(DialogBase, AnOperationOfTheKindItCannotEditIsDropped)
{
    Relief4AxisPathWgt fourAxis;
    auto* button = child<QPushButton>(&fourAxis, "btnMainCalculate");
    EXPECT_FALSE(button->isEnabled()); // nothing held yet
    RotationV4DPath usable;
    fourAxis.setPathInfo(&usable);
    EXPECT_EQ(fourAxis.getPathInfo(), &usable);
    EXPECT_TRUE(button->isEnabled());

    RotationVReliefPath relief;
    // The type makes it count as the dialog's kind, so the refusal must come from what the object
    // is, not from its type.
    relief.setType(PathType::Rotation4D);
    fourAxis.setPathInfo(&relief);
    // The earlier operation is not kept either; showing it would pass it off as the one just
    // chosen.
    EXPECT_EQ(fourAxis.getPathInfo(), nullptr);
    EXPECT_FALSE(button->isEnabled());
    int applies = 0;
    QObject::connect(&fourAxis, &BasePathWgt::sigApplyPath, [&applies](Paths*) {
        ++applies;
        return 0;
    });
    showSettled(&fourAxis);
    // The button is disabled, so the click must not reach the apply.
    click(button);
    EXPECT_EQ(applies, 0);

    // The refusal does not stick: the next usable operation is taken as usual.
    fourAxis.setPathInfo(&usable);
    EXPECT_TRUE(button->isEnabled());

    // An operation of another kind is ignored: the held one stays.
    auto held = chamfer("[T1]Held", {1});
    dialog.setPathInfo(held.get());
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    dialog.setPathInfo(&pocket);
    EXPECT_EQ(dialog.getPathInfo(), held.get());
    EXPECT_TRUE(calculate()->isEnabled());
}

TEST_F(DialogBase, EscapeLeavesOnce)
{
    auto path = chamfer("[T1]Edge", {1});
    dialog.setPathInfo(path.get());
    showSettled(&dialog);
    // Shortcuts work in the active window, so without this the Escape key might not reach the
    // Close button.
    QApplication::setActiveWindow(&dialog);
    const std::shared_ptr<std::vector<Paths*>> backs = backsOf(dialog);
    QWidget* field = calculate();
    field->setFocus();

    // Taken by the Close button's shortcut, which clicks it a moment later.
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(testwait::pumpUntil("the leave", [&] { return !backs->empty(); }));
    // Gives a second leave the chance to arrive, so that the check for exactly one entry means
    // something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    // Leaving sends a null operation, which sets it apart from an apply, where the operation
    // itself is sent.
    EXPECT_EQ(*backs, std::vector<Paths*>{nullptr});

    // QDialog's own Escape handling (a key no Close shortcut took) rejects:
    // that leaves the same way, once.
    showSettled(&dialog);
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    // The list goes on from the first leave: two entries now mean that reject added exactly one.
    EXPECT_EQ(*backs, (std::vector<Paths*>{nullptr, nullptr}));
}

TEST_F(DialogBase, FindingsRefuseTheApplyAndWriteNothing)
{
    // A feed of 6000 breaks two separate rules, the field's range of 1 to 5000 and this machine
    // limit, so both findings must appear.
    ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 4000;
    // The list is empty because chamfer() would add a cutter with the default feed of 1000, which
    // breaks neither rule.
    auto path = chamfer("[T2]Edge", {});
    path->appendTool(cutter(2, 6000));
    path->setDepth(Depth(0.5, 1.5));
    dialog.setPathInfo(path.get());
    showSettled(&dialog);
    int applies = 0;
    QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [&applies](Paths*) {
        ++applies;
        return 0;
    });
    const std::shared_ptr<std::vector<Paths*>> backs = backsOf(dialog);
    // An accepted apply replaces the cutters with fresh ones, so finding the same pointer
    // afterwards shows that the refused one left the list alone.
    Tool* before = path->getTools().at(0);
    click(calculate());

    // Both findings share one box, one per line, instead of a box for each.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0).text.toStdString(),
              "The operation cannot be calculated:\n"
              "Feed Rate: enter a value from 1 to 5000.\n"
              "Feed Rate 6000 mm/min exceeds the machine's limit of 4000 mm/min.");
    EXPECT_EQ(applies, 0);
    EXPECT_TRUE(backs->empty());
    EXPECT_EQ(path->getTools().at(0), before);
    EXPECT_EQ(path->getPathName(), "[T2]Edge");
    EXPECT_DOUBLE_EQ(path->getDepth()->getEndDepth(), 1.5);
}

} // namespace
