// The work-origin dialog and the project summary labels, offscreen: the
// origin and sides a click on OK reports, the refusal without any side, the
// four-axis origin and the form switch; the summary's size line and its
// hidden shape row.
#include "project/ProjectManager.h"
#include "tests/support/ModalScript.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "ui/objects/SetCoordinateDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Clicks through a SetCoordinateDlg and compares what its edit signal carries with the expected
// sides and origin number. The fixture builds a new dialog for each test and records every
// sigEditCoordinate in a list, so a click on OK can be judged by the rows it adds. ProjectManager
// is one instance shared by the whole process, and its four-axis flag changes the origin that is
// reported; the fixture therefore resets the project info before and after each test. The last
// test stands apart: it fills a ProjectBasicInfoLabelsWgt and reads its labels by object name.
Q_DECLARE_METATYPE(OriginPoint)

namespace {

struct Edit
{
    bool top, bottom, front, back;
    int origin;
    // Comparing whole vectors with EXPECT_EQ needs this operator, and such a comparison checks the
    // number of reports as well as their content.
    bool operator==(const Edit& other) const
    {
        return top == other.top && bottom == other.bottom && front == other.front &&
               back == other.back && origin == other.origin;
    }
};

class WorkOriginDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProjectManager::getInstance().resetProjectInfo();
        make(false);
    }
    void TearDown() override
    {
        // The dialog goes first, so none is alive while the project info is reset.
        dialog.reset();
        ProjectManager::getInstance().resetProjectInfo();
    }
    // Replaces any earlier dialog and empties the record, so a test can call it again midway and
    // count reports from zero. The dialog is also the connection's context object, so the lambda
    // is disconnected when that dialog is destroyed.
    void make(bool fourAxis)
    {
        dialog = std::make_unique<SetCoordinateDlg>(fourAxis);
        edits.clear();
        QObject::connect(dialog.get(), &SetCoordinateDlg::sigEditCoordinate, dialog.get(),
                         [this](const bool& t, const bool& b, const bool& f, const bool& k,
                                const OriginPoint& o) {
                             edits.push_back({t, b, f, k, int(o)});
                         });
        dialog->show();
    }
    // Uses EXPECT_NE because gtest's fatal assertions need a function that returns void; a wrong
    // name is reported here, and null still goes back to the caller.
    template <class W> W* child(const char* name)
    {
        W* found = dialog->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void ok() { QTest::mouseClick(child<QPushButton>("btnOKChange"), Qt::LeftButton); }
    // Clicks 8 pixels from the left edge at half height, where the indicator is. Qt takes clicks
    // on a check box or radio button only over its indicator and text, so the centre of a widely
    // stretched one could miss.
    void tick(const char* name)
    {
        auto* box = child<QAbstractButton>(name);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    }

    ModalScript boxes;
    std::unique_ptr<SetCoordinateDlg> dialog;
    std::vector<Edit> edits;
};

TEST_F(WorkOriginDialog, ANewDialogReportsTheFrontLeftCornerAndTop)
{
    // isHidden asks for the widget's own state, whereas isVisible would also depend on its
    // parents.
    EXPECT_FALSE(child<QWidget>("widget_3")->isHidden());
    EXPECT_TRUE(child<QRadioButton>("radioButton_leftBottom")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkTop")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkTop")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("chkBottom")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkFront")->isHidden());
    ok();
    EXPECT_EQ(edits, (std::vector<Edit>{{true, false, false, false, 0}}));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(WorkOriginDialog, WithoutAnySideItWarnsAndStaysOpen)
{
    // A new dialog has chkTop checked and disabled, so a click cannot clear it; the state without
    // sides has to be set by code.
    dialog->setCheckState(false, false, false, false);
    tick("radioButton_rightTop");
    ok();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "At least one perspective is required!");
    EXPECT_TRUE(boxes.boxes[0].title.isEmpty());
    EXPECT_TRUE(edits.empty());
    EXPECT_TRUE(dialog->isVisible());

    tick("chkBottom");
    ok();
    // The list holds one row only, so the refused click left none, and origin 4 shows that the
    // radio choice made before the warning was kept.
    EXPECT_EQ(edits, (std::vector<Edit>{{false, true, false, false, 4}}));
}

TEST_F(WorkOriginDialog, TheOriginFollowsTheRadioAndTheFourAxisFlag)
{
    struct Case
    {
        const char* radio;
        bool fourAxisProject;
        int origin;
    };
    const Case cases[] = {
        {"radioButton_leftBottom", false, 0}, {"radioButton_rightBottom", false, 1},
        {"radioButton_center", false, 2},     {"radioButton_leftTop", false, 3},
        {"radioButton_rightTop", false, 4},   {"radioButton_center", true, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // OK closes the dialog, so each row needs a new one; the emptied record makes the size
        // check below count this row alone.
        make(false);
        // The flag is set after a dialog was built with false, so 11 for the centre comes from the
        // project's flag and not from the constructor argument. With the flag off the same radio
        // gives 2.
        ProjectManager::getInstance().getProjectInfo().b4DType = c.fourAxisProject;
        tick(c.radio);
        ok();
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_EQ(edits[0].origin, c.origin);
    }
}

TEST_F(WorkOriginDialog, HiddenSidesAreReportedAsTheyStand)
{
    // The arguments run top, bottom, front, back, the order in which Edit stores them.
    dialog->setCheckState(true, false, true, true);
    EXPECT_TRUE(child<QCheckBox>("chkBack")->isHidden());
    ok();
    EXPECT_EQ(edits, (std::vector<Edit>{{true, false, true, true, 0}}));

    // The four-axis form shows them and hides the picker.
    make(false);
    dialog->setIs4DType(true);
    EXPECT_FALSE(child<QCheckBox>("chkBack")->isHidden());
    EXPECT_TRUE(child<QWidget>("widget_3")->isHidden());
}

TEST_F(WorkOriginDialog, ResetReturnsToTheFrontLeftCornerAndTopOnly)
{
    tick("radioButton_center");
    // Every side is put opposite to its default, so each check after reset() sees a real change.
    dialog->setCheckState(false, true, true, true);
    dialog->reset();
    EXPECT_TRUE(child<QRadioButton>("radioButton_leftBottom")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkTop")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkBottom")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkFront")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkBack")->isChecked());
}

TEST(ProjectSummaryLabels, TheShapeJoinsTheSizeOnlyWithTheFlag)
{
    ProjectBasicInfoLabelsWgt labels;
    // Without show() every child would count as not visible, and the checks for hidden labels
    // below would prove nothing.
    labels.show();
    auto* size = labels.findChild<QLabel*>(QStringLiteral("lblSize"));
    auto* shape = labels.findChild<QLabel*>(QStringLiteral("lblStockShape"));
    auto* shapeCaption = labels.findChild<QLabel*>(QStringLiteral("lblStockShapeView"));
    ASSERT_TRUE(size && shape && shapeCaption);
    struct Case
    {
        bool withShape;
        const char* size;
    };
    // The shape label receives "Square" in both rows and stays hidden; only the size text differs,
    // gaining ", Square" when the flag is true.
    for (const Case& c : {Case{false, "(X)150mm;(Y)100mm;(Z)8mm"},
                          Case{true, "(X)150mm;(Y)100mm;(Z)8mm, Square"}}) {
        labels.setProjectInfo("Quenby", "3.175mm", "Metal", "Aluminium 5083", "150 x 100 x 8 mm",
                              "(X)150mm;(Y)100mm;(Z)8mm", c.withShape, "Square");
        EXPECT_EQ(size->text(), QString::fromLatin1(c.size));
        EXPECT_EQ(shape->text(), "Square");
        EXPECT_FALSE(shape->isVisible());
        EXPECT_FALSE(shapeCaption->isVisible());
    }
    EXPECT_EQ(labels.findChild<QLabel*>(QStringLiteral("lblStockMaterial1"))->text(), "Metal");
    EXPECT_EQ(labels.findChild<QLabel*>(QStringLiteral("lblStockMaterial2"))->text(),
              "Aluminium 5083");
    EXPECT_FALSE(labels.findChild<QLabel*>(QStringLiteral("lblStockMaterial3"))->isVisible());
    EXPECT_FALSE(labels.findChild<QLabel*>(QStringLiteral("lblDeviecModel"))->isVisible());

    QSignalSpy back(&labels, &ProjectBasicInfoLabelsWgt::sigProjectBasicInfoLabelsWgtBack);
    QTest::mouseClick(labels.findChild<QPushButton*>(QStringLiteral("btnImgProInfoLabelsSetUp")),
                      Qt::LeftButton);
    EXPECT_EQ(back.count(), 1);
}

} // namespace
