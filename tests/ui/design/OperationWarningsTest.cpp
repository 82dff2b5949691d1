// The messages of the generation codes per family of operation kinds, and
// the depths measured from the boxes of chosen STEP faces.

#include "model/Depth.h"
#include "model/DepthMarks.h"
#include "tests/support/ModalScript.h"
#include "ui/design/CutterPathDesignArea.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Warning = std::function<void(int, CutterPathDesignArea*)>;

struct WarningCase
{
    const char* family;
    Warning show;
    int code;
    const char* text; // null: nothing shown
};

TEST(OperationWarnings, EachFamilyShowsItsOwnTextsAndIgnoresOtherCodes)
{
    using Page = CutterPathDesignArea;
    const char* ramping = "The ramping parameters are not set correctly and the tool path cannot "
                          "be generated. Please modify them and then calculate again!";
    const WarningCase cases[] = {
        {"contour 2D", Page::Contour2DMessageWarning, -1,
         "the shapes intersect and cannot generate contour path!"},
        {"contour 2D", Page::Contour2DMessageWarning, -3, ramping},
        {"contour 2D", Page::Contour2DMessageWarning, -4, nullptr},
        {"pocket 2D", Page::Pocket2DMessageWarning, -1,
         "The shapes intersect and cannot generate contour path!"},
        {"pocket 2D", Page::Pocket2DMessageWarning, -4, nullptr},
        {"pocket 2D", Page::Pocket2DMessageWarning, -5,
         "Tool path calculation failed. Please adjust the tool combination and recalculate."},
        {"pocket 2D", Page::Pocket2DMessageWarning, 0, nullptr},
        {"chamfer 2D", Page::Chamfer2DMessageWarning, -7, "Incorrect tool type!"},
        {"chamfer 2D", Page::Chamfer2DMessageWarning, -2,
         "There is a non-closed graphic in the selected graphic, and the vector Chamfer2D tool "
         "path cannot be generated!"},
        {"thread 2D", Page::Thread2DMessageWarning, -13,
         "The offset setting is incorrect.Please adjust and try again."},
        {"thread 2D", Page::Thread2DMessageWarning, -10, nullptr},
        {"thread 2D", Page::Thread2DMessageWarning, -3, nullptr},
        {"thread 2D", Page::Thread2DMessageWarning, -11,
         "The selected circle radius is larger than the thread size."},
        {"laser vector", Page::LaserVectorMessageWarning, -2,
         "There is a non-closed graphic in the selected graphic, and the area clearing tool path "
         "cannot be generated!"},
        {"laser vector", Page::LaserVectorMessageWarning, -3, nullptr},
        {"relief 3D", Page::Relief3DMessageWarning, -1,
         "the shapes intersect and cannot generate a cutting path!"},
        {"relief 3D", Page::Relief3DMessageWarning, -4, nullptr},
        {"relief 3D", Page::Relief3DMessageWarning, -9,
         "No roughing toolpath was made: the model lies deeper under the stock's top than the "
         "roughing's allowance, but only where the cutter is too wide to reach down (a ledge, or "
         "a gap between higher parts of the model, narrower than the cutter), so every pass stays "
         "on the top. Choose a narrower roughing cutter, or leave the roughing out, then "
         "calculate again."},
        {"rotary relief", Page::RotationReliefMessageWarning, -3, ramping},
        {"pocket 3D", Page::Pocket3DMessageWarning, -2,
         "There is a non-closed graphic in the selected graphic, and the vector contour tool path "
         "cannot be generated!"},
        {"pocket 3D", Page::Pocket3DMessageWarning, -5, nullptr},
        {"pocket 3D", Page::Pocket3DMessageWarning, -7,
         "The chosen faces give no region to clear. Choose the pocket's faces or its model again, "
         "then calculate again."},
        {"pocket 3D", Page::Pocket3DMessageWarning, -8,
         "No pass fits in the pocket's regions inside the stock: the cutter may be too large for "
         "them. Choose a smaller cutter or other faces, then calculate again."},
        {"pocket 3D", Page::Pocket3DMessageWarning, -9,
         "The pocket's floor lies above its start depth or above the stock's top face, so there "
         "is nothing to clear. Place the model in the stock or set a lower start depth, then "
         "calculate again."},
        {"pocket 3D", Page::Pocket3DMessageWarning, -10, nullptr},
        {"contour 3D", Page::Contour3DMessageWarning, -7,
         "Invalid selection: Start depth must be less than end depth."},
        {"contour 3D", Page::Contour3DMessageWarning, -4, "no graphics selected"},
        {"contour 3D", Page::Contour3DMessageWarning, -8, nullptr},
        {"chamfer 3D", Page::Chamfer3DMessageWarning, -4, "Incorrect tool type!"},
        {"chamfer 3D", Page::Chamfer3DMessageWarning, -6,
         "no contour be selected. please generate contour at first."},
        {"thread 3D", Page::Thread3DMessageWarning, -14,
         "The offset setting is incorrect.Please adjust and try again."},
        {"thread 3D", Page::Thread3DMessageWarning, -13,
         "The selected surface is wrong, please select cylindrical sidewall"},
        {"thread 3D", Page::Thread3DMessageWarning, -6,
         "No hole has been chosen. Click \"Select\" on the operation's card in the list, then "
         "the holes in the view: a hole's wall, a blind hole's floor, or (from above) into a "
         "through-hole."},
        {"thread 3D", Page::Thread3DMessageWarning, -3, nullptr},
        {"thread 3D", Page::Thread3DMessageWarning, -15, nullptr},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.code));
        ModalScript boxes;
        c.show(c.code, nullptr);
        if (!c.text) {
            EXPECT_TRUE(boxes.boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "error");
        EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.boxes[0].buttons, QStringList{"Ok"});
    }
}

glm::AABB face(float bottom, float top)
{
    return glm::AABB(glm::vec3(0.0f, 0.0f, bottom), glm::vec3(1.0f, 1.0f, top));
}

TEST(OperationWarnings, DrillDepthIsTheCommonBottomOfTheFaces)
{
    struct Case
    {
        std::vector<glm::AABB> faces;
        double depth;
    };
    const Case cases[] = {
        {{}, -99999.0},
        {{face(-8.5f, 0.0f)}, 8.5},
        {{face(-5.0f, 0.0f), face(-5.0f, -1.0f), face(-5.0f, -2.0f)}, 5.0},
        {{face(-5.0f, 0.0f), face(-6.0f, 0.0f)}, kDepthNotSet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces.size());
        EXPECT_EQ(CutterPathDesignArea::DrillReceiveMouseMoveMain(c.faces), c.depth);
        EXPECT_EQ(CutterPathDesignArea::ContourReceiveMouseMoveMain(c.faces), c.depth);
    }
}

TEST(OperationWarnings, ThreadAndChamferDepthsFromFaceBoxes)
{
    struct Case
    {
        const char* name;
        std::function<void(Depth&)> measure;
        double start;
        double end;
    };
    using Page = CutterPathDesignArea;
    const Case cases[] = {
        {"thread wall", [](Depth& d) { Page::ThreadReceiveMouseMoveMain({face(-10, -2)}, d); }, 2.0,
         10.0},
        {"thread walls of two depths",
         [](Depth& d) {
             Page::ThreadReceiveMouseMoveMain({face(-10, -2), face(-12, -2)}, d);
         },
         2.0, kDepthNotSet},
        {"thread without faces", [](Depth& d) { Page::ThreadReceiveMouseMoveMain({}, d); }, 0.5,
         30.0},
        {"chamfer face",
         [](Depth& d) { Page::ChamferReceiveMouseMoveMain({face(-1, 0)}, d, false); }, 1.0, 30.0},
        {"chamfer face already chamfered",
         [](Depth& d) { Page::ChamferReceiveMouseMoveMain({face(-1, 0)}, d, true); }, 1.0, 1.0},
        {"chamfer heights 1 and 1.5",
         [](Depth& d) {
             Page::ChamferReceiveMouseMoveMain({face(-1, 0), face(-1.5f, 0)}, d, true);
         },
         kDepthNotSet, kChamferEndDepthNotSet},
        {"chamfer without faces", [](Depth& d) { Page::ChamferReceiveMouseMoveMain({}, d, true); },
         0.5, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Depth depth(0.5, 30.0);
        depth.setFinishStepDown(0.25);
        c.measure(depth);
        EXPECT_EQ(depth.getStartDepth(), c.start);
        EXPECT_EQ(depth.getEndDepth(), c.end);
        EXPECT_EQ(depth.getFinishStepDown(), 0.25);
    }
}

} // namespace
