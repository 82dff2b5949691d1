// The operation card: loading an operation with its tools, the rows kept
// one per tool entry, names with the tool-number prefix, visibility,
// activation by clicks, folding and the frame its overlay paints.
#include "ui/operations/list/KnifePathDragWdg.h"

#include "library/ui/CutterLibWgt.h"
#include "model/Pocket2DPath.h"
#include "model/VCarvePath.h"
#include "project/ProjectManager.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/support/ModalScript.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/ElidingLineEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The visibility signal's arguments, read back through QSignalSpy.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The id decides how a card treats the tool: "flat6" and "flat6b" are rows of the suite's library,
// while an id such as "{gone}" has no row there. The number is what the name prefix is built from,
// so number 3 gives "[T3]".
Tool* libraryTool(const QString& id, const QString& name, int number)
{
    auto* tool = new Tool;
    tool->setId(id);
    tool->setToolName(name);
    tool->setToolNumber(number);
    tool->setToolType(1);
    tool->setDiameter(6.0);
    return tool;
}

// The shown tool tip as the user reads it: the tip label renders it as
// rich text only when it looks like rich text.
QString renderedTip()
{
    // Qt treats a text as rich when it finds a tag or "&lt;" in it, but not for a lone "&amp;". A
    // name escaped to "Top &amp; bottom" without any tag would therefore come back from here
    // unchanged, with the entity visible, and fail the comparison.
    if (!Qt::mightBeRichText(QToolTip::text()))
        return QToolTip::text();
    QTextDocument document;
    document.setHtml(QToolTip::text());
    return document.toPlainText();
}

// Each test gets a fresh card and a project reset to one coordinate system, while the cutter
// library is shared by the whole suite. Tests drive the card by emitting its selectors' signals or
// sending mouse events, then read the operation, the widgets and the project manager.
class ToolpathCard : public testing::Test
{
protected:
    // Runs once per suite name. The aliases and the derived frame fixture further down form suites
    // of their own, so the library is built again for each of them.
    static void SetUpTestSuite()
    {
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        library->material(true, "a1", "Aluminium");
        library->group(true, "g1", "Flat");
        library->cutter(true, {"flat6", "g1", "Flat 6", 1, 1, 6.0, 6.0});
        library->cutter(true, {"flat6b", "g1", "Flat 6 long", 1, 1, 6.0, 6.0});
        // The data rows tie both cutters to material "a1", the same id the constructor gives the
        // project's stock.
        library->data(true, {"flat6-a1", "a1", "flat6"});
        library->data(true, {"flat6b-a1", "a1", "flat6b"});
        library->release();
        // Reading the tools comes last, after all rows are written and the file is released, so
        // that the list holds both cutters before the first card loads an operation.
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    static void TearDownTestSuite()
    {
        // The shared widget is deleted while the library file still exists; the file goes after
        // it.
        delete CutterLibWgt::getInstance();
        library.reset();
    }

    ToolpathCard()
    {
        // QSignalSpy stores arguments as QVariant and needs these types registered by name;
        // without that the visibility signal's tool numbers could not be read back.
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<std::vector<int>>("std::vector<int>");
        // The project manager is a singleton, so whatever an earlier test left in the project has
        // to go before this test adds its own system. The card member is already constructed at
        // this point, but has no operation yet.
        manager.resetProjectInfo();
        ProjectInfo& project = manager.getProjectInfo();
        project.lstClamDiameter = {6.0};
        project.stStockInfo.materialobj.materialId = "a1";
        system = new Coordinates;
        project.lstCoordinate.insert(0, system);
        // Showing the card gives its children real geometry, which the tool tip, click and pixel
        // tests read.
        card.resize(318, 400);
        card.show();
    }
    // The body runs before the members are destroyed, so the card still exists while the project
    // is reset. Clearing the changed flag keeps the edits of one test from being seen by the next.
    ~ToolpathCard() override
    {
        manager.resetProjectInfo();
        manager.setIsProjectChanged(false);
    }

    // An operation of the project holding `tools`.
    Paths* operation(const QString& name, const QList<Tool*>& tools)
    {
        auto* path = new Pocket2DPath;
        path->setPathName(name);
        path->setTools(tools);
        // The list is a local copy, so the appended operation reaches the system only through
        // setPath. Operations pile up within a test: a loop that calls this three times leaves
        // three of them in the system.
        QList<Paths*> paths = system->getPath();
        paths.append(path);
        system->setPath(paths);
        return path;
    }

    QListWidget* list() const { return card.findChild<QListWidget*>("lwCutterList"); }
    CutterCmbWgt* selector(int row) const
    {
        // Row n of the list belongs to entry n of the operation's tools. The cast gives null if
        // the row holds a widget of another type.
        return qobject_cast<CutterCmbWgt*>(list()->itemWidget(list()->item(row)));
    }
    QWidget* child(const char* name) const { return card.findChild<QWidget*>(name); }
    static void flushDeletes()
    {
        // Objects released with deleteLater live until the event loop handles the request, and no
        // loop runs between the statements of a test. This delivers the pending deletions at once,
        // for all receivers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static std::unique_ptr<cuttertest::CutterLibraryFile> library;
    ProjectManager& manager = ProjectManager::getInstance();
    Coordinates* system = nullptr;
    // Declared before the card, so it is built first and destroyed last, and modal boxes are
    // covered for the card's whole life.
    ModalScript script;
    KnifePathDragWdg card;
};

std::unique_ptr<cuttertest::CutterLibraryFile> ToolpathCard::library;

TEST_F(ToolpathCard, NullOperationLeavesTheCardAsItWas)
{
    // The spy and the old height are taken before the call, so both a resize and a signal without
    // a resize would be noticed.
    QSignalSpy heights(&card, &KnifePathDragWdg::sigHeightChanged);
    const int height = card.height();
    card.setPathInfo(nullptr);
    EXPECT_EQ(card.getPathInfo(), nullptr);
    EXPECT_TRUE(card.getTitle().isEmpty());
    EXPECT_EQ(card.height(), height);
    EXPECT_EQ(heights.count(), 0);
}

TEST_F(ToolpathCard, WithoutToolsTheListAndItsTitleHideAndTheBodyShrinks)
{
    Paths* with = operation("[T1]Pocket", {libraryTool("flat6", "Flat 6", 1)});
    card.setPathInfo(with);
    ASSERT_EQ(list()->count(), 1);
    // The row height is taken from the loaded card instead of being written as a number, because
    // it depends on the selector's size. Both values are the reference for the bare card below.
    const int rowHeight = list()->item(0)->sizeHint().height();
    const int bodyWithTool = child("widget_body")->height();
    EXPECT_FALSE(child("wgtCutterList")->isHidden());

    // This second card is never shown, so the checks on it use isHidden(), which tells whether a
    // widget was hidden explicitly. isVisible() would be false for all its children and prove
    // nothing.
    KnifePathDragWdg bare;
    Paths* without = operation("Pocket", {});
    QSignalSpy shown(&bare, &KnifePathDragWdg::sigIsShowCutterPath);
    bare.setPathInfo(without);
    EXPECT_TRUE(bare.findChild<QWidget*>("wgtCutterList")->isHidden());
    EXPECT_TRUE(bare.findChild<QWidget*>("wgtCutterListTitle")->isHidden());
    // The tool row goes, and the title row with the list's own spacing.
    EXPECT_EQ(bodyWithTool - bare.findChild<QWidget*>("widget_body")->height(), rowHeight + 25 + 3);
    // The title bar takes 38 pixels and the body the rest; the folding tests rely on the same
    // number.
    EXPECT_EQ(bare.height(), bare.findChild<QWidget*>("widget_body")->height() + 38);

    // Without rows the visibility still names tool 0.
    shown.clear();
    // The signals sent by loading were dropped just before, so the one counted here comes from the
    // check box. Its second argument is the list of tool numbers and its third the new visibility.
    bare.findChild<QCheckBox*>("chkIsShowKnife")->setChecked(false);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(1).value<std::vector<int>>(), std::vector<int>{0});
    EXPECT_FALSE(shown.at(0).at(2).toBool());
    EXPECT_EQ(manager.getCurPath(), without);
}

TEST_F(ToolpathCard, LoadingTwiceGivesTheSameRowsAndFreesTheOldSelectors)
{
    Paths* path = operation("[T1,2]Pocket", {libraryTool("flat6", "Flat 6", 1),
                                             libraryTool("flat6b", "Flat 6 long", 2)});
    card.setPathInfo(path);
    // Deletions left over from the first load are carried out before the measures and pointers are
    // taken, so the comparison starts from a settled card.
    flushDeletes();
    const int height = card.height();
    const int listHeight = list()->height();
    // A QPointer turns null when its object is destroyed, so the old selectors can be checked
    // after the reload without touching freed memory.
    QPointer<CutterCmbWgt> first = selector(0);
    QPointer<CutterCmbWgt> second = selector(1);

    card.setPathInfo(path);
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(card.height(), height);
    EXPECT_EQ(list()->height(), listHeight);
    EXPECT_EQ(card.getTitle(), "[T1,2]Pocket");
    EXPECT_EQ(selector(0)->getCurrentTool().getId(), "flat6");
    EXPECT_EQ(selector(1)->getCurrentTool().getId(), "flat6b");
    // Searching the whole card also finds selectors that are no longer attached to a row but are
    // still its children. Two tools must give two selectors, not four.
    EXPECT_EQ(card.findChildren<CutterCmbWgt*>().size(), 2);
}

// A tool the library does not know keeps its row, so the rows after it
// still edit their own entries.
TEST_F(ToolpathCard, UnknownToolGetsACustomRowAndLaterRowsKeepTheirTools)
{
    Paths* path = operation("[T1,2]Pocket", {libraryTool("{gone}", "Lost cutter", 1),
                                             libraryTool("flat6", "Flat 6", 2)});
    card.setPathInfo(path);
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(selector(0)->currentText(), "Lost cutter");
    EXPECT_EQ(selector(0)->getCurrentTool().getId(), "{gone}");
    EXPECT_EQ(selector(1)->getCurrentTool().getId(), "flat6");

    Tool picked = *libraryTool("flat6b", "Flat 6 long", 0);
    // Signals are public in Qt, so emitting one stands in for the user's choice without opening
    // the cutter menu. If the unknown tool had lost its row, "flat6" would sit in row 0 and this
    // change could overwrite the entry of "{gone}".
    emit selector(1)->sigCutterChanged(picked);
    ASSERT_EQ(path->getTools().size(), 2);
    EXPECT_EQ(path->getTools().at(0)->getId(), "{gone}");
    EXPECT_EQ(path->getTools().at(1)->getId(), "flat6b");
}

TEST_F(ToolpathCard, ToolChangeRebuildsTheNameAndResetsTheState)
{
    struct Case
    {
        QString name;
        QString expected;
    };
    // A name without "]" keeps all of it after the new prefix.
    const Case cases[] = {
        {"Pocket", "[T3]Pocket"}, {"[T1]Pocket", "[T3]Pocket"}, {"[T1]a]b", "[T3]a]b"}};
    // The text is cut after the first "]" only: "[T1]a]b" leaves "a]b", and the new prefix makes
    // it "[T3]a]b". Cutting at the last one would lose the "a]".
    for (const Case& c : cases) {
        Paths* path = operation(c.name, {libraryTool("flat6", "Flat 6", 3)});
        path->setPathState(PathState(1));
        card.setPathInfo(path);
        // Adding and loading the operation may have set the flag, so it is cleared here; the later
        // check then speaks for the tool change alone.
        manager.setIsProjectChanged(false);
        QSignalSpy numbered(&card, &KnifePathDragWdg::sigToolNumberChanged);
        // The picked cutter carries number 0, yet the expected names say T3: the entry keeps the
        // number of the cutter it replaces.
        emit selector(0)->sigCutterChanged(*libraryTool("flat6b", "Flat 6 long", 0));
        EXPECT_EQ(path->getPathName(), c.expected) << c.name.toStdString();
        EXPECT_EQ(card.getTitle(), c.expected);
        EXPECT_EQ(path->getTools().at(0)->getId(), "flat6b");
        EXPECT_EQ(path->getPathState(), PathState(0));
        EXPECT_TRUE(manager.getIsProjectChanged());
        EXPECT_EQ(numbered.count(), 1);
    }
}

// What the check after generation found of the tool in the part: a made
// toolpath with a finding shows the warning and the finding instead of the
// green tick; one without shows the tick; a failed one stays failed.
using CollisionNotSuccess = ToolpathCard;

// The alias gives this test its own suite name on the same fixture class, so it can be selected
// separately by a test filter.
TEST_F(CollisionNotSuccess, TheCardShowsTheToolInThePartInsteadOfTheTick)
{
    const QString finding = "The tool meets the part: the toolpath goes 2.00 mm into the model "
                            "at \"G1 X50 Y50 Z-5\".";
    struct Case
    {
        const char* what;
        PathState state;
        QString partCollision;
        const char* icon;
        QString tip;
    };
    const Case cases[] = {
        {"made, tool in the part", PathState::Success, finding,
         ":/images/ToolPath/PathStateCollision.svg", finding},
        {"made, clear of the part", PathState::Success, QString(),
         ":/images/ToolPath/PathStateSuccess.svg", QString()},
        {"failed, an old finding", PathState::Failed, finding,
         ":/images/ToolPath/PathStateFail.svg", QString()},
    };
    // One card serves all three cases in turn, so the later ones also prove that a warning or tick
    // from the case before does not stick. In the last case the finding is still stored, but the
    // failed state wins and the tip stays empty.
    for (const Case& c : cases) {
        Paths* path = operation("[T1]Relief", {libraryTool("flat6", "Flat 6", 1)});
        path->setPathState(c.state);
        path->setPartCollision(c.partCollision);
        card.setPathInfo(path);
        auto* generate = qobject_cast<QPushButton*>(child("btnApplyPath"));
        ASSERT_NE(generate, nullptr);
        EXPECT_EQ(path->getPathState(), c.state) << c.what;
        // QIcon has no comparison, so both icons are rendered at 16 pixels and compared as images.
        EXPECT_TRUE(generate->icon().pixmap(16).toImage() ==
                    QIcon(QString::fromLatin1(c.icon)).pixmap(16).toImage())
            << c.what;
        EXPECT_EQ(generate->toolTip(), c.tip) << c.what;
    }
}

// A cutter left at "None" (a default cutter without a name): no green tick
// on the card, whatever the operation stored, and its generate button says
// why; choosing a cutter takes the hint away.
TEST_F(ToolpathCard, NoToolNoProgramShowsNoTickAndSaysWhy)
{
    Paths* path = operation("[T1]Relief", {new Tool()});
    // The stored success is set before loading on purpose: loading itself has to take the state
    // back to None, in the operation and not only on the button.
    path->setPathState(PathState::Success);
    card.setPathInfo(path);
    auto* generate = qobject_cast<QPushButton*>(child("btnApplyPath"));
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(selector(0)->currentText(), "None");
    EXPECT_EQ(path->getPathState(), PathState::None);
    EXPECT_EQ(generate->icon().pixmap(16).toImage(),
              QIcon(":/images/ToolPath/PathStateNone.svg").pixmap(16).toImage());
    EXPECT_TRUE(generate->toolTip().contains("None")) << generate->toolTip().toStdString();

    emit selector(0)->sigCutterChanged(*libraryTool("flat6", "Flat 6", 1));
    EXPECT_EQ(path->getTools().at(0)->getToolName(), "Flat 6");
    EXPECT_TRUE(generate->toolTip().isEmpty());
}

using VCarveKindSays = ToolpathCard;

// A V-carving's card never shows the green tick, whatever an older project
// stored, and its state button says that the kind computes no toolpath.
TEST_F(VCarveKindSays, TheCardSaysTheKindComputesNoToolpath)
{
    // The operation() helper makes pockets, so the carving is built and appended by hand. Its
    // "vbit" id is not in the library either, which must not matter for the state shown.
    auto* carve = new VCarvePath;
    carve->setType(PathType::VCarve);
    carve->setPathName("[T1]Letters");
    carve->setTools({libraryTool("vbit", "V-Bit 60", 1)});
    carve->setPathState(PathState::Success);
    QList<Paths*> paths = system->getPath();
    paths.append(carve);
    system->setPath(paths);
    card.setPathInfo(carve);
    auto* generate = qobject_cast<QPushButton*>(child("btnApplyPath"));
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(carve->getPathState(), PathState::None);
    EXPECT_EQ(generate->icon().pixmap(16).toImage(),
              QIcon(":/images/ToolPath/PathStateNone.svg").pixmap(16).toImage());
    EXPECT_TRUE(generate->toolTip().contains("computes no toolpath"))
        << generate->toolTip().toStdString();
}

TEST_F(ToolpathCard, NoToTheToolNumberQuestionChangesNothing)
{
    // Another operation's cutter already carries the number the picked
    // cutter has elsewhere.
    operation("[T2]A", {libraryTool("flat6b", "Flat 6 long", 2)});
    // How the question arises: the picked "flat6b" already has number 2 in operation A, so it
    // would take 2 here as well, but "{other}" in operation B also holds 2.
    operation("[T2]B", {libraryTool("{other}", "Other", 2)});
    Paths* path = operation("[T1]Pocket", {libraryTool("flat6", "Flat 6", 1)});
    path->setPathState(PathState(1));
    card.setPathInfo(path);
    // The pointer is compared later to show that the entry was not swapped for another object, and
    // its id to show that the object was not overwritten in place.
    Tool* before = path->getTools().at(0);

    // The answer has to be queued before the signal is emitted, because the box opens and closes
    // inside that emit.
    script.answer(QMessageBox::No);
    emit selector(0)->sigCutterChanged(*libraryTool("flat6b", "Flat 6 long", 0));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tips");
    EXPECT_EQ(path->getTools().size(), 1);
    EXPECT_EQ(path->getTools().at(0), before);
    EXPECT_EQ(before->getId(), "flat6");
    EXPECT_EQ(path->getPathState(), PathState(1));
    EXPECT_EQ(path->getPathName(), "[T1]Pocket");
    EXPECT_EQ(selector(0)->getCurrentTool().getId(), "flat6");
    EXPECT_EQ(selector(0)->currentText(), "Flat 6");
}

TEST_F(ToolpathCard, RenameKeepsThePrefixAndAnEmptyTextRestoresTheName)
{
    Paths* path = operation("[T1]Pocket", {libraryTool("flat6", "Flat 6", 1)});
    card.setPathInfo(path);
    auto* title = card.findChild<QLineEdit*>("lineEdt_knifeWorkTitle");
    auto* rename = card.findChild<QPushButton*>("btnImgRenamePath");

    // Starting a rename strips the prefix from the field, "[T1]Pocket" becoming "Pocket", and
    // Return puts it back in front of the new text, giving "[T1]Roughing".
    rename->click();
    EXPECT_EQ(title->text(), "Pocket");
    EXPECT_FALSE(title->isReadOnly());
    title->setText("Roughing");
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(path->getPathName(), "[T1]Roughing");
    EXPECT_TRUE(title->isReadOnly());

    rename->click();
    // An empty text is not taken as a name: the operation keeps its old one and the field goes
    // back to showing it with the prefix.
    title->clear();
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(path->getPathName(), "[T1]Roughing");
    EXPECT_EQ(title->text(), "[T1]Roughing");
    EXPECT_EQ(manager.getCurPath(), path);
}

// The name from a project file shows whole in the tool tip, as plain text
// (a name with "&" and no tag too); over the icons no name tip shows.
TEST_F(ToolpathCard, TitleToolTipShowsTheWholeNameAsPlainText)
{
    QWidget* bar = child("widget_knifePathContr");
    QWidget* title = child("lineEdt_knifeWorkTitle");
    Paths* path = nullptr;
    // Each name breaks a different shortcut. The first would lose its tags if passed on raw, the
    // second would show "&amp;" if escaped but not marked as rich text, and the third would turn
    // into "a < b" if not escaped.
    for (const QString& name :
         {QStringLiteral("[T1]<b>Deep</b> pocket & more"), QStringLiteral("[T1]Top & bottom"),
          QStringLiteral("[T1]a &lt; b")}) {
        if (!path) {
            path = operation(name, {libraryTool("flat6", "Flat 6", 1)});
            card.setPathInfo(path);
        } else {
            // Later names go through updatePathName(), so the tip must follow a rename as well as
            // a load.
            path->setPathName(name);
            card.updatePathName();
        }
        QToolTip::hideText();
        // geometry() is in the coordinates of the title's parent, which fits because the event is
        // sent to the bar that holds the title, not to the title itself.
        const QPoint onName = title->geometry().center();
        QHelpEvent overName(QEvent::ToolTip, onName, bar->mapToGlobal(onName));
        QCoreApplication::sendEvent(bar, &overName);
        EXPECT_TRUE(overName.isAccepted()) << name.toStdString();
        EXPECT_EQ(renderedTip(), name);
    }

    const QPoint onIcon = child("btnImgCopyPath")->geometry().center();
    QHelpEvent overIcon(QEvent::ToolTip, onIcon, bar->mapToGlobal(onIcon));
    QCoreApplication::sendEvent(bar, &overIcon);
    // An ignored event means the bar raised no tip of its own there, which leaves the icons free
    // to show theirs.
    EXPECT_FALSE(overIcon.isAccepted());
}

// A name longer than the title shows cut at its end with an ellipsis while
// the card is read; the text, the tool tip and the rename field keep it whole.
TEST_F(ToolpathCard, LongTitleIsElidedButKeepsItsWholeNameAndToolTip)
{
    const QString name = "[T2]STEP4_Hole Pocket (board-bottom.gbl, board.drl) and more";
    Paths* path = operation(name, {libraryTool("flat6", "Flat 6", 2)});
    card.setPathInfo(path);
    QWidget* bar = child("widget_knifePathContr");
    auto* title = card.findChild<ElidingLineEdit*>("lineEdt_knifeWorkTitle");
    ASSERT_NE(title, nullptr);
    // The premise of the test: with the font in use the name really is wider than the field.
    // Otherwise nothing would be cut and the checks below would fail for the wrong reason.
    ASSERT_GT(title->fontMetrics().horizontalAdvance(name), title->width());

    EXPECT_EQ(title->text(), name);
    EXPECT_EQ(card.getTitle(), name);
    const QString shown = title->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The ellipsis is a single character, so dropping it must leave a beginning of the name. A cut
    // in the middle or at the front would not pass.
    EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();

    QToolTip::hideText();
    const QPoint onName = title->geometry().center();
    QHelpEvent overName(QEvent::ToolTip, onName, bar->mapToGlobal(onName));
    QCoreApplication::sendEvent(bar, &overName);
    EXPECT_TRUE(overName.isAccepted());
    EXPECT_EQ(renderedTip(), name);

    // A short name fits and is shown as it is.
    path->setPathName("[T2]Drill");
    card.updatePathName();
    EXPECT_EQ(title->shownText(), "[T2]Drill");

    // Renaming edits the whole text, never the cut one.
    path->setPathName(name);
    card.updatePathName();
    QTest::mouseClick(child("btnImgRenamePath"), Qt::LeftButton);
    EXPECT_FALSE(title->isReadOnly());
    EXPECT_EQ(title->shownText(), title->text());
}

TEST_F(ToolpathCard, ClicksActivateExceptOnTheDeleteButton)
{
    Paths* path = operation("[T1]Pocket", {libraryTool("flat6", "Flat 6", 1)});
    card.setPathInfo(path);
    QSignalSpy activation(&card, &KnifePathDragWdg::activationChanged);
    QSignalSpy copies(&card, &KnifePathDragWdg::sigCopyPathInfoWgt);

    // The delete button is never watched, and its press still opens the box.
    script.answer(QMessageBox::Cancel);
    // The queued Cancel closes the box that the click opens, so the operation stays and the rest
    // of the test can go on using the card.
    QTest::mouseClick(child("btnImgDelPath"), Qt::LeftButton);
    EXPECT_EQ(activation.count(), 0);
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_FALSE(child("btnImgDelPath")->property("_activationFilterInstalled").toBool());

    QTest::mouseClick(child("btnImgCopyPath"), Qt::LeftButton);
    EXPECT_EQ(activation.count(), 1);
    EXPECT_EQ(copies.count(), 1);

    for (QWidget* target : {child("widget_body"), static_cast<QWidget*>(selector(0)),
                            child("widget_knifePathContr")}) {
        activation.clear();
        QTest::mousePress(target, Qt::LeftButton);
        QTest::mouseRelease(target, Qt::LeftButton);
        // At least one, not exactly one: a press that a widget does not accept travels on to its
        // parent, which is watched too and may report it again.
        EXPECT_GE(activation.count(), 1) << target->objectName().toStdString();
        EXPECT_TRUE(activation.at(0).at(0).toBool());
    }
    // A click only asks for activation. The signal carries true, but the card's own state changes
    // through setActive(), which nobody calls here.
    EXPECT_FALSE(card.isActive());
}

TEST_F(ToolpathCard, FilterMarksEveryWatchedWidgetOnce)
{
    Paths* path = operation("[T1]Pocket", {libraryTool("flat6", "Flat 6", 1)});
    card.setPathInfo(path);
    card.setPathInfo(path);
    // The second load above replaced the selectors, so this walk over all descendants also proves
    // that widgets created by a reload are marked. The delete button and the frame overlay are the
    // two exceptions.
    for (QWidget* widget : card.findChildren<QWidget*>()) {
        const bool skipped = widget->objectName() == "btnImgDelPath" ||
                             widget->objectName() == "KnifePathCardBorderOverlay";
        EXPECT_EQ(widget->property("_activationFilterInstalled").toBool(), !skipped)
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
    // Installed once: a press that stops at the button reports once.
    QSignalSpy activation(&card, &KnifePathDragWdg::activationChanged);
    QTest::mouseClick(child("btnImgCopyPath"), Qt::LeftButton);
    EXPECT_EQ(activation.count(), 1);
}

TEST_F(ToolpathCard, SetActiveEmitsOnlyOnAChange)
{
    QSignalSpy activation(&card, &KnifePathDragWdg::activationChanged);
    // A new card is inactive, so this sets the value it already has and must stay silent.
    card.setActive(false);
    EXPECT_EQ(activation.count(), 0);
    card.setActive(true);
    card.setActive(true);
    ASSERT_EQ(activation.count(), 1);
    EXPECT_TRUE(activation.at(0).at(0).toBool());
    EXPECT_TRUE(card.property("active").toBool());
}

TEST_F(ToolpathCard, FoldingReportsTheTitleHeightAndUnfoldingTheFullHeight)
{
    Paths* path = operation("[T1]Pocket", {libraryTool("flat6", "Flat 6", 1)});
    card.setPathInfo(path);
    const int full = card.height();
    QSignalSpy heights(&card, &KnifePathDragWdg::sigHeightChanged);
    QSignalSpy expand(&card, &KnifePathDragWdg::sigExpandChanged);

    QTest::mouseClick(child("checkBox_Arrow"), Qt::LeftButton);
    // Mind the opposite senses: isExpand() is true for a folded card, while sigExpandChanged
    // carries false for the same fold.
    EXPECT_TRUE(card.isExpand());
    EXPECT_TRUE(child("widget_body")->isHidden());
    EXPECT_EQ(card.height(), 38);
    ASSERT_GE(heights.count(), 1);
    EXPECT_EQ(heights.last().at(0).toSize().height(), 38);
    ASSERT_EQ(expand.count(), 1);
    EXPECT_FALSE(expand.at(0).at(0).toBool());

    // The fold survives a reload.
    card.setPathInfo(path);
    EXPECT_EQ(card.height(), 38);
    // While folded, the card still knows its full height even after a reload, so unfolding can
    // return to it without loading again.
    EXPECT_EQ(card.expandedHeight(), full);

    card.sltChangExpandState(false);
    EXPECT_FALSE(card.isExpand());
    EXPECT_EQ(card.height(), full);
    EXPECT_EQ(heights.last().at(0).toSize().height(), full);
    EXPECT_EQ(expand.count(), 2); // the reload's, none from the slot
}

// The frame's columns at mid-height and its top row near the corner, read
// as the difference between grabs with and without the overlay.
class ToolpathCardFrame : public ToolpathCard
{
protected:
    QImage overlayPixels()
    {
        // Grabbing the card with the overlay hidden and then shown leaves its pixels as the
        // difference, whatever colours the card below has. The overlay is visible again when this
        // returns.
        QWidget* overlay = child("KnifePathCardBorderOverlay");
        overlay->hide();
        const QImage plain = card.grab().toImage();
        overlay->show();
        const QImage framed = card.grab().toImage();
        // A mono image holds one bit per pixel, so pixelIndex() gives 1 where the overlay changed
        // the card and 0 elsewhere.
        QImage diff(plain.size(), QImage::Format_Mono);
        diff.fill(0);
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                diff.setPixel(x, y, plain.pixel(x, y) != framed.pixel(x, y) ? 1 : 0);
        return diff;
    }
};

TEST_F(ToolpathCardFrame, ActiveFrameIsTwoPixelsInactiveOne)
{
    Paths* path = operation("[T1]Pocket", {libraryTool("flat6", "Flat 6", 1)});
    card.setPathInfo(path);
    struct Case
    {
        bool active;
        int width;
        double radius;
    };
    for (const Case c : {Case{true, 2, 7.0}, Case{false, 1, 7.5}}) {
        card.setActive(c.active);
        const QImage diff = overlayPixels();
        const int mid = card.height() / 2;
        // The frame must fill columns 0 to width - 1 and leave the next one clear: 0 and 1 but not
        // 2 when active, 0 but not 1 when inactive.
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(diff.pixelIndex(x, mid), 1) << c.active << " x " << x;
        EXPECT_EQ(diff.pixelIndex(c.width, mid), 0) << c.active;
        EXPECT_EQ(diff.pixelIndex(card.width() - 1, mid), 1);
        // The top edge is straight from the end of the arc on, and the
        // corner itself stays clear.
        const int straight = static_cast<int>(c.width / 2.0 + c.radius + 1.0);
        // The column is 2 / 2 + 7 + 1 = 9 when active and 1 / 2 + 7.5 + 1 = 9 when inactive. Half
        // the line width plus the radius is 8 in both cases, so the outer corner keeps its shape
        // when the state changes.
        EXPECT_EQ(diff.pixelIndex(straight, 0), 1) << c.active;
        EXPECT_EQ(diff.pixelIndex(1, 0), 0) << c.active;
        // The separator under the title bar.
        EXPECT_EQ(diff.pixelIndex(card.width() / 2, 37), 1) << c.active;
        // Row 37 is the last of the 38-pixel title bar; two rows further down the overlay must
        // paint nothing in the middle of the card.
        EXPECT_EQ(diff.pixelIndex(card.width() / 2, 39), 0) << c.active;
    }
}

TEST_F(ToolpathCardFrame, FoldedCardShowsNoSeparator)
{
    Paths* path = operation("[T1]Pocket", {libraryTool("flat6", "Flat 6", 1)});
    card.setPathInfo(path);
    card.setActive(true);
    // For this slot true means folded, as with isExpand().
    card.sltChangExpandState(true);
    ASSERT_EQ(card.height(), 38);
    // The 2-pixel bottom edge covers rows 36 and 37 alike; a separator on
    // row 37 would tint it apart from row 36.
    QWidget* overlay = child("KnifePathCardBorderOverlay");
    const QImage framed = card.grab().toImage();
    // The middle column stays clear of the rounded corners, where the two rows would differ
    // anyway.
    const int x = card.width() / 2;
    EXPECT_EQ(framed.pixel(x, 36), framed.pixel(x, 37));
    overlay->hide();
    // Without the overlay row 37 looks different, which proves that the equal rows above were
    // painted by the frame and were not both empty.
    EXPECT_NE(card.grab().toImage().pixel(x, 37), framed.pixel(x, 37));
}

} // namespace
