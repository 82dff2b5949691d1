/*
 * Checks the gizmo library's matrix and vector arithmetic, its operation bits and its shared
 * context against numbers worked out by hand. The first tests work on local matrices and constants
 * alone, so they can run in any order. The later ones use a fixture, because they read and write
 * the single record that Context() returns, and its teardown ends drags and puts switches back
 * between tests. Matrices are sixteen floats in rows of four with the translation in elements 12
 * to 14, and component angles are in degrees.
 */
#include "geometry/gizmo/GizmoComponents.h"
#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ImGuizmo;

constexpr float kTolerance = 1e-5f;

// The arrays are passed to the library as plain float pointers, so each must hold exactly three
// values in X, Y, Z order. Rotation is in degrees.
struct Components
{
    float translation[3];
    float rotation[3];
    float scale[3];
};

void expectTriple(const float* actual, const float* expected, const char* what)
{
    // EXPECT rather than ASSERT lets one failure report all three elements. The tolerance is wider
    // than kTolerance because inputs go up to 100, where neighbouring floats are already about
    // 7.6e-6 apart.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " " << i;
}

TEST(GizmoMatrixMath, QuarterTurnAboutZRecomposesToKnownRowsAndBack)
{
    const Components in{{1, 2, 3}, {0, 0, 90}, {1, 1, 1}};
    float m[16];
    RecomposeMatrixFromComponents(in.translation, in.rotation, in.scale, m);
    // Each of the first three rows is the image of one axis. A quarter turn about Z takes X to Y,
    // giving (0, 1, 0), and Y to minus X, giving (-1, 0, 0). The last row is the translation.
    const float expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], kTolerance) << "element " << i;

    Components out{};
    DecomposeMatrixToComponents(m, out.translation, out.rotation, out.scale);
    expectTriple(out.translation, in.translation, "translation");
    expectTriple(out.rotation, in.rotation, "rotation");
    expectTriple(out.scale, in.scale, "scale");
}

TEST(GizmoMatrixMath, ComponentsSurviveARoundTrip)
{
    // X acts first, then Y, then Z: mixed angles tell the order apart.
    const Components cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{-5, 7.5f, 100}, {30, -45, 60}, {2, 0.5f, 3}},
        {{1, -2, 3}, {-170, 89, 179}, {1, 1, 1}},
        {{0, 0, 0}, {90, 10, -90}, {0.25f, 4, 1}},
    };
    // The Y angles all stay inside 90 degrees either way. At exactly 90 the X and Z turns share
    // one line, and the original pair could not be told from the matrix.
    for (const Components& in : cases) {
        float m[16];
        RecomposeMatrixFromComponents(in.translation, in.rotation, in.scale, m);
        Components out{};
        DecomposeMatrixToComponents(m, out.translation, out.rotation, out.scale);
        SCOPED_TRACE(testing::Message() << "rotation " << in.rotation[0] << ", " << in.rotation[1]
                                        << ", " << in.rotation[2]);
        expectTriple(out.translation, in.translation, "translation");
        // At a Y angle of 89 degrees the cosine is about 0.0175, so the elements that carry the X
        // and Z angles are tiny and rounding errors in them grow about 57 times. Angles therefore
        // get a wider tolerance than lengths.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out.rotation[i], in.rotation[i], 0.02f) << "rotation " << i;
        expectTriple(out.scale, in.scale, "scale");
    }
}

TEST(GizmoMatrixMath, VanishingScaleIsRaisedToAThousandth)
{
    const float zeroes[] = {0.0f, 1e-8f, -1e-8f};
    for (float tiny : zeroes) {
        const float translation[3] = {0, 0, 0};
        const float rotation[3] = {0, 0, 0};
        const float scale[3] = {tiny, 2.0f, tiny};
        float m[16];
        RecomposeMatrixFromComponents(translation, rotation, scale, m);
        Components out{};
        DecomposeMatrixToComponents(m, out.translation, out.rotation, out.scale);
        // The negative input also comes back as plus 0.001, so its sign is lost, while the middle
        // 2 passes untouched. The raise happens while recomposing: decomposing a zero row gives 0,
        // as the next test shows.
        const float expected[3] = {0.001f, 2.0f, 0.001f};
        SCOPED_TRACE(testing::Message() << "scale " << tiny);
        expectTriple(out.scale, expected, "scale");
    }
}

TEST(GizmoMatrixMath, ZeroRowGivesScaleZeroWithoutNaN)
{
    for (int zeroRow = 0; zeroRow < 3; ++zeroRow) {
        float m[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
        // Clears one whole row, for example elements 4 to 7 for row 1, and leaves the translation
        // row alone.
        for (int j = 0; j < 4; ++j)
            m[zeroRow * 4 + j] = 0.0f;
        Components out{};
        DecomposeMatrixToComponents(m, out.translation, out.rotation, out.scale);
        SCOPED_TRACE(testing::Message() << "zero row " << zeroRow);
        EXPECT_EQ(out.scale[zeroRow], 0.0f);
        for (int i = 0; i < 3; ++i) {
            // The angles are only required to be finite, not to have given values. Dividing a zero
            // row by its own length would be 0 / 0, and the NaN would spread into the angles.
            EXPECT_TRUE(std::isfinite(out.rotation[i])) << "rotation " << i;
            EXPECT_TRUE(std::isfinite(out.scale[i])) << "scale " << i;
        }
        const float translation[3] = {5, 6, 7};
        expectTriple(out.translation, translation, "translation");
    }
}

TEST(GizmoMatrixMath, InverseUndoesAnAffineMatrixInBothForms)
{
    const float translation[3] = {4, -3, 9};
    const float rotation[3] = {20, -35, 110};
    const float scale[3] = {2, 0.5f, 1.5f};
    matrix_t m;
    RecomposeMatrixFromComponents(translation, rotation, scale, m);
    for (bool affine : {false, true}) {
        matrix_t inverse;
        const float det = inverse.Inverse(m, affine);
        // A rotation has determinant 1 and a translation adds nothing, so the determinant is the
        // product of the scales: 2 * 0.5 * 1.5 = 1.5.
        EXPECT_NEAR(det, 2.0f * 0.5f * 1.5f, 1e-4f) << "affine " << affine;
        const matrix_t product = m * inverse;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f)
                    << "affine " << affine << " at " << i << ", " << j;
    }
}

TEST(GizmoMatrixMath, ZeroVectorAndZeroAxisStayFinite)
{
    const vec_t zero = makeVect(0, 0, 0, 0);
    // A zero vector has no direction, so the rule is to return zero instead of dividing by its
    // length.
    const vec_t n = Normalized(zero);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);

    matrix_t r;
    r.RotationAxis(zero, 1.0f);
    // Indices 0, 5, 10 and 15 are the diagonal, so a zero axis must give the exact identity
    // whatever the angle.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r.m16[i], (i % 5 == 0) ? 1.0f : 0.0f) << "element " << i;

    // The normal (0, 0, 2) is brought to length 1 before the distance is taken: z is 1 and w is
    // the dot product of point and normal, 5. Without that step they would be 2 and 10.
    const vec_t plane = BuildPlan(makeVect(0, 0, 5, 1), makeVect(0, 0, 2, 0));
    EXPECT_NEAR(plane.z, 1.0f, kTolerance);
    EXPECT_NEAR(plane.w, 5.0f, kTolerance);
}

TEST(GizmoMatrixMath, OperationBitsKeepTheirValues)
{
    EXPECT_EQ(TRANSLATE, 0x7);
    EXPECT_EQ(ROTATE, 0x38);
    EXPECT_FALSE(Intersects(ROTATE, ROTATE_SCREEN));
    EXPECT_EQ(SCALE, 0x380);
    EXPECT_EQ(SCALEU, 0x3800);
    // The four groups without the screen ring add up to 0x3BBF, so this total also fixes
    // ROTATE_SCREEN's share at bit 0x40.
    EXPECT_EQ(TRANSLATE | ROTATE | ROTATE_SCREEN | SCALE | SCALEU, 0x3BFF);
    // A plane is numbered by the axis it leaves out: 7 without bit 0 is 6, without bit 1 is 5,
    // without bit 2 is 3.
    EXPECT_EQ(PlaneTranslationBits(0), 6);
    EXPECT_EQ(PlaneTranslationBits(1), 5);
    EXPECT_EQ(PlaneTranslationBits(2), 3);
}

// The context is one record per process: the tests below restore what they
// change, and the first runs before anything sets a drag.
class GizmoMatrixMathContext : public testing::Test
{
protected:
    void TearDown() override
    {
        GizmoContext& c = Context();
        c.Using = false;
        c.UsingBounds = false;
        c.EditingID = -1;
        SetID(-1);
        Enable(true);
        AllowAxisFlip(true);
        SetAxisXFlip(true);
        // SetAxisXFlip switches automatic flipping off as a side effect, so it has to be allowed
        // again after that call. With the order reversed the next test would start with flipping
        // off.
        AllowAxisFlip(true);
    }
};

TEST_F(GizmoMatrixMathContext, StartsIdleWithEveryOperationBit)
{
    EXPECT_FALSE(IsUsing());
    EXPECT_FALSE(IsUsingAny());
    // The cast makes the comparison hold whether the enum's underlying type is signed or not.
    EXPECT_EQ(static_cast<unsigned>(Context().LastOperation), 0xFFFFFFFFu);
    EXPECT_TRUE(Context().Enabled);
    EXPECT_EQ(Context().XAxisSign, 1);
    EXPECT_EQ(Context().CurrentPart, HIT_NONE);
    EXPECT_FLOAT_EQ(GetStyle().MoveLineThickness, 3.0f);
    EXPECT_FLOAT_EQ(GetStyle().Colors[COLOR_SELECTION].w, 0.541f);
}

TEST_F(GizmoMatrixMathContext, RectGivesExtentAndAspectRatio)
{
    SetRect(0, 0, 800, 600);
    EXPECT_FLOAT_EQ(Context().RectXMax, 800.0f);
    EXPECT_FLOAT_EQ(Context().RectYMax, 600.0f);
    EXPECT_NEAR(Context().DisplayRatio, 1.3333f, 1e-4f);
    // An origin away from zero tells the far edge from the size: 10 + 300 = 310 and 20 + 100 =
    // 120, while the ratio still comes from the size, 300 / 100 = 3.
    SetRect(10, 20, 300, 100);
    EXPECT_FLOAT_EQ(Context().RectXMax, 310.0f);
    EXPECT_FLOAT_EQ(Context().RectYMax, 120.0f);
    EXPECT_FLOAT_EQ(Context().DisplayRatio, 3.0f);
}

TEST_F(GizmoMatrixMathContext, AxisXFlipFixesTheSideAndStopsFlipping)
{
    // Flipping must be allowed at the start, or finding it off after the call would prove nothing.
    ASSERT_TRUE(Context().AllowAxisFlip);
    SetAxisXFlip(false);
    EXPECT_EQ(Context().XAxisSign, -1);
    EXPECT_FALSE(Context().AllowAxisFlip);
    AllowAxisFlip(true);
    SetAxisXFlip(true);
    EXPECT_EQ(Context().XAxisSign, 1);
    EXPECT_FALSE(Context().AllowAxisFlip);
    AllowAxisFlip(true);
    EXPECT_TRUE(Context().AllowAxisFlip);
}

TEST_F(GizmoMatrixMathContext, UsingFollowsTheDraggingId)
{
    GizmoContext& c = Context();
    c.Using = true;
    c.EditingID = 4;
    // An id of -1 stands for no particular gizmo, so IsUsing then accepts a drag of any id.
    SetID(-1);
    EXPECT_TRUE(IsUsing());
    SetID(4);
    EXPECT_TRUE(IsUsing());
    // Id 5 is current while id 4 is dragged: IsUsing answers for the current id, IsUsingAny for
    // the whole context.
    SetID(5);
    EXPECT_FALSE(IsUsing());
    EXPECT_TRUE(IsUsingAny());
    c.Using = false;
    // A bounds drag counts for the current id even though 5 still differs from EditingID 4.
    c.UsingBounds = true;
    EXPECT_TRUE(IsUsing());
    EXPECT_TRUE(IsUsingAny());
}

TEST_F(GizmoMatrixMathContext, DisablingEndsADrag)
{
    GizmoContext& c = Context();
    // The first pass has a handle drag, the second a bounds drag, never both, so each flag must be
    // cleared on its own account.
    for (bool bounds : {false, true}) {
        c.Using = !bounds;
        c.UsingBounds = bounds;
        ASSERT_TRUE(IsUsing());
        Enable(false);
        EXPECT_FALSE(IsUsing()) << "bounds " << bounds;
        EXPECT_FALSE(IsUsingAny()) << "bounds " << bounds;
        EXPECT_FALSE(c.Enabled);
        Enable(true);
        EXPECT_TRUE(c.Enabled);
    }
}

} // namespace
