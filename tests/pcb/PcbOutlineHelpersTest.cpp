// The planar measures of the board-outline code, the world-transform
// refresh up a mesh's ancestors, and the millimetre field that leaves the
// wheel to the page.

#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/workflow/PCBMillimeterInput.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

glm::mat4 shift(float x, float y, float z)
{
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}

} // namespace

TEST(PcbOutlineHelpers, SyncTransformChainRefreshesFromTheTopDown)
{
    auto root = std::make_unique<Mesh>("root", nullptr, MeshType::Model);
    auto* middle = new Mesh("middle", nullptr, MeshType::Model);
    auto* leaf = new Mesh("leaf", nullptr, MeshType::Model);
    root->add(middle);
    middle->add(leaf);
    // Local matrices changed behind the world ones' back.
    root->localMatrix = shift(1, 0, 0);
    middle->localMatrix = shift(0, 10, 0);
    leaf->localMatrix = shift(0, 0, 100);

    // A root refreshes itself only.
    PCBOutlineGeometry::syncTransformChain(root.get());
    EXPECT_EQ(root->worldMatrix, shift(1, 0, 0));
    EXPECT_EQ(middle->worldMatrix, glm::mat4(1.0f));
    EXPECT_EQ(leaf->worldMatrix, glm::mat4(1.0f));

    // Three levels deep: each node reads a parent already current.
    root->localMatrix = shift(2, 0, 0);
    PCBOutlineGeometry::syncTransformChain(leaf);
    EXPECT_EQ(root->worldMatrix, shift(2, 0, 0));
    EXPECT_EQ(middle->worldMatrix, shift(2, 10, 0));
    EXPECT_EQ(leaf->worldMatrix, shift(2, 10, 100));

    PCBOutlineGeometry::syncTransformChain(nullptr);
}

TEST(PcbOutlineHelpers, PlanarDistances)
{
    using PCBOutlineGeometry::pointSegmentDistance;
    EXPECT_DOUBLE_EQ(PCBOutlineGeometry::distanceSquared({1, 2}, {4, 6}), 25.0);

    struct Case
    {
        glm::dvec2 p, s, e;
        double expected;
        const char* what;
    };
    const Case cases[] = {
        {{1, 1}, {0, 0}, {2, 0}, 1.0, "over the middle"},
        {{3, 0}, {0, 0}, {2, 0}, 1.0, "clamped to the end"},
        {{-1, 0}, {0, 0}, {2, 0}, 1.0, "clamped to the start"},
        {{0, 5}, {2, 2}, {2, 2}, std::sqrt(13.0), "a point segment"},
        // Squared length 1e-20: degenerate, measured to the start.
        {{0, 1}, {0, 0}, {1e-10, 0}, 1.0, "length 1e-10 is a point"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(pointSegmentDistance(c.p, c.s, c.e), c.expected, 1e-12) << c.what;

    // Length 1e-8 is still a segment: a point past its end is clamped to
    // the end, not measured to the start.
    const double past = pointSegmentDistance({2e-8, 0}, {0, 0}, {1e-8, 0});
    EXPECT_NEAR(past, 1e-8, 1e-20);
    const double asPoint = pointSegmentDistance({2e-8, 0}, {0, 0}, {1e-10, 0});
    EXPECT_NEAR(asPoint, 2e-8, 1e-20);
}

namespace {

// A tall page in a scroll area with one field near its top.
struct ScrollPage
{
    explicit ScrollPage(UnitDoubleSpinBox* (*make)(QWidget*))
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        field = make(content);
        field->setRange(0, 1000);
        field->setValue(5);
        layout->addWidget(field);
        layout->addSpacing(3000);
        area.setWidget(content);
        area.resize(300, 200);
        area.show();
        QApplication::setActiveWindow(&area);
        inner = field->findChild<QDoubleSpinBox*>();
        inner->setFocus();
    }

    // A wheel notch over the field's middle as the window system delivers
    // it: only such a wheel event goes on to the parents when refused.
    void wheelDown()
    {
        const QPoint at = inner->mapTo(&area, inner->rect().center());
        QWindowSystemInterface::handleWheelEvent(area.windowHandle(), QPointF(at),
                                                 QPointF(area.mapToGlobal(at)), QPoint(),
                                                 QPoint(0, -120));
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    QScrollArea area;
    UnitDoubleSpinBox* field = nullptr;
    QDoubleSpinBox* inner = nullptr;
};

} // namespace

TEST(PcbOutlineHelpers, TheWheelOverAFocusedFieldScrollsThePage)
{
    ScrollPage page(
        [](QWidget* parent) -> UnitDoubleSpinBox* { return new PCBMillimeterInput(parent); });
    ASSERT_TRUE(testwait::pumpUntil("the field focused", [&] {
        return page.inner->hasFocus() && page.area.verticalScrollBar()->maximum() > 0;
    }));
    EXPECT_EQ(page.field->getUnit(), "mm");
    const int before = page.area.verticalScrollBar()->value();
    page.wheelDown();
    EXPECT_DOUBLE_EQ(page.field->getValue(), 5.0);
    EXPECT_GT(page.area.verticalScrollBar()->value(), before);

    // The plain unit field, focused, takes the same wheel itself.
    ScrollPage plain([](QWidget* parent) { return new UnitDoubleSpinBox(parent); });
    ASSERT_TRUE(
        testwait::pumpUntil("the plain field focused", [&] { return plain.inner->hasFocus(); }));
    plain.field->setSingleStep(1);
    plain.wheelDown();
    EXPECT_NE(plain.field->getValue(), 5.0);
    EXPECT_EQ(plain.area.verticalScrollBar()->value(), 0);
}
