/*
 * Checks a 3 x 3 matrix, its affine form and a transform that puts off building its matrix. An
 * AffineMatrix applies its steps in the order of the calls. LazyTransform keeps scale, angle and
 * translations as separate numbers while the calls fit its fixed order, and changes to a full
 * matrix when they do not. GetMatrix serves both forms, and one test compares it with a plain
 * AffineMatrix put through the same steps.
 */
#include "framework/core/AffineMatrix.h"
#include "framework/core/LazyTransform.h"
#include "framework/core/Matrix3x3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using Vorn::AffineMatrix;
using Vorn::LazyTransform;
using Vorn::Matrix3x3;
using Vorn::Vector2;
using Vorn::Vector3;

namespace
{

// Pi/2 as a float holds it, slightly above the exact value, so rotated points are compared with a
// tolerance.
constexpr float kHalfPi = 1.5707963705062866f;

Matrix3x3 Make(float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
    Matrix3x3 m;
    m.m00 = a, m.m01 = b, m.m02 = c;
    m.m10 = d, m.m11 = e, m.m12 = f;
    m.m20 = g, m.m21 = h, m.m22 = i;
    return m;
}

void ExpectPointNear(const Vector2& got, float x, float y)
{
    EXPECT_NEAR(got.x, x, 1e-5f);
    EXPECT_NEAR(got.y, y, 1e-5f);
}

} // namespace

TEST(Matrix3x3Test, MultiplyPutsTheSecondOperandOnTheLeft)
{
    const Matrix3x3 a = Make(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // As the left factor, b picks rows: its first row, 0 1 0, fetches a's second, 4 5 6. As the
    // right factor it reorders columns, and the first row becomes 3 1 2.
    const Matrix3x3 b = Make(0, 1, 0, 0, 0, 1, 1, 0, 0); // row permutation
    Matrix3x3 out;
    // b x a moves a's rows; a x b would move its columns.
    EXPECT_EQ(Matrix3x3::Multiply(a, b, out), Make(4, 5, 6, 7, 8, 9, 1, 2, 3));
    EXPECT_EQ(Matrix3x3::Multiply(b, a, out), Make(3, 1, 2, 6, 4, 5, 9, 7, 8));

    // The result may overwrite either operand.
    Matrix3x3 inPlace = a;
    // Storing an element before both operands have been read would spoil the ones still to be
    // computed.
    Matrix3x3::Multiply(inPlace, b, inPlace);
    EXPECT_EQ(inPlace, Make(4, 5, 6, 7, 8, 9, 1, 2, 3));
    inPlace = b;
    Matrix3x3::Multiply(a, inPlace, inPlace);
    EXPECT_EQ(inPlace, Make(4, 5, 6, 7, 8, 9, 1, 2, 3));
}

TEST(Matrix3x3Test, IdentityAndVectorTransform)
{
    Matrix3x3 m = Make(9, 9, 9, 9, 9, 9, 9, 9, 9);
    m.SetIdentity();
    EXPECT_EQ(m, Make(1, 0, 0, 0, 1, 0, 0, 0, 1));

    const Matrix3x3 t = Make(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Rows are combined with the vector: 1 + 20 + 300 = 321. Using columns would give 741 first.
    EXPECT_EQ(t.TransformVector(Vector3{1, 10, 100}), (Vector3{321, 654, 987}));

    Matrix3x3 copy;
    copy.Assign(t);
    EXPECT_EQ(copy, t);
}

TEST(AffineMatrixTest, OperationsApplyInTheOrderCalled)
{
    // The two mixed cases show the order: (1, 1) moved by (2, 3) and doubled is (6, 8), but
    // doubled and then moved it is (4, 5).
    struct Case
    {
        const char* name;
        std::function<void(AffineMatrix&)> build;
        float x, y, wantX, wantY;
    } cases[] = {
        {"identity", [](AffineMatrix&) {}, 3, -4, 3, -4},
        {"translate", [](AffineMatrix& m) { m.Translate(2, 3); }, 1, 1, 3, 4},
        {"scale", [](AffineMatrix& m) { m.Scale(2, -3); }, 1, 1, 2, -3},
        {"translate then scale",
         [](AffineMatrix& m)
         {
             m.Translate(2, 3);
             m.Scale(2, 2);
         },
         1, 1, 6, 8},
        {"scale then translate",
         [](AffineMatrix& m)
         {
             m.Scale(2, 2);
             m.Translate(2, 3);
         },
         1, 1, 4, 5},
        // (1, 0) turns to (cos a, -sin a): counter-clockwise on a y-down screen.
        {"rotate quarter", [](AffineMatrix& m) { m.RotateRadians(kHalfPi); }, 1, 0, 0, -1},
        {"rotate about a centre",
         [](AffineMatrix& m)
         {
             // Moving the centre to the origin makes it the fixed point: (20, 10) becomes (10, 0),
             // turns to (0, -10) and goes back to (10, 0).
             m.Translate(-10, -10);
             m.RotateRadians(kHalfPi);
             m.Translate(10, 10);
         },
         20, 10, 10, 0},
        {"mirror blit steps",
         [](AffineMatrix& m)
         {
             // The origin goes to x -8, is mirrored to 8 and lands at 108.
             m.Translate(-8, 0);
             m.Scale(-1, 1);
             m.Translate(100, 50);
         },
         0, 0, 108, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AffineMatrix m;
        c.build(m);
        ExpectPointNear(m.TransformPoint(c.x, c.y), c.wantX, c.wantY);
    }
}

TEST(LazyTransformTest, NewTransformIsIdentityAndLazy)
{
    LazyTransform t;
    // dirty says that the matrix has yet to be built from the separate numbers; GetMatrix builds
    // it and clears the flag.
    EXPECT_TRUE(t.dirty);
    EXPECT_FALSE(t.fullMatrix || t.rotated || t.scaled);
    EXPECT_EQ(t.scaleX, 1.0f);
    EXPECT_EQ(t.scaleY, 1.0f);
    EXPECT_EQ(t.GetMatrix(), AffineMatrix());
    EXPECT_FALSE(t.dirty);
}

TEST(LazyTransformTest, TranslateThenRotateStaysLazyAboutThePreTranslation)
{
    LazyTransform t;
    t.Translate(5, 0);
    // The earlier translation is kept as the part before the turn: the origin moves to (5, 0) and
    // then turns to (0, -5).
    t.RotateDegrees(90);
    EXPECT_FALSE(t.fullMatrix);
    EXPECT_TRUE(t.rotated);
    EXPECT_EQ(t.preTranslateX, 5.0f);
    EXPECT_EQ(t.preTranslateY, 0.0f);
    EXPECT_FLOAT_EQ(t.angle, kHalfPi);
    ExpectPointNear(t.GetMatrix().TransformPoint(0, 0), 0, -5);

    // A later translation goes after the whole rotation.
    t.Translate(1, 2);
    EXPECT_EQ(t.postTranslateX, 1.0f);
    EXPECT_EQ(t.postTranslateY, 2.0f);
    // The second turn is added to the angle and leaves the stored post-translation as it is: (5,
    // 0) turned by 180 degrees is (-5, 0), and adding (1, 2) gives (-4, 2).
    t.RotateDegrees(90);
    EXPECT_FALSE(t.fullMatrix);
    ExpectPointNear(t.GetMatrix().TransformPoint(0, 0), -4, 2);
}

TEST(LazyTransformTest, WhenScalingStaysLazy)
{
    // Once a call forces the full matrix, scaleX keeps its last lazy value: a scale by -2 leaves
    // 1. The negative scales that stay lazy here bring scaleX to -1, as 2 * -0.5 does. Scaling
    // after a translation or rotation goes full, because the lazy form applies its scale first.
    struct Case
    {
        const char* name;
        std::function<void(LazyTransform&)> build;
        bool wantFull;
        float wantScaleX;
    } cases[] = {
        {"mirror", [](LazyTransform& t) { t.Scale(-1, 1); }, false, -1},
        {"second mirror", [](LazyTransform& t) { t.Scale(-1, 1), t.Scale(-1, 1); }, true, -1},
        {"negative non-mirror", [](LazyTransform& t) { t.Scale(-2, 1); }, true, 1},
        {"mirror of a stretch", [](LazyTransform& t) { t.Scale(2, 2), t.Scale(-0.5f, 1); }, false,
         -1},
        {"negative y", [](LazyTransform& t) { t.Scale(1, -1); }, true, 1},
        {"after a translation", [](LazyTransform& t) { t.Translate(3, 4), t.Scale(2, 2); }, true,
         1},
        {"after a rotation", [](LazyTransform& t) { t.RotateDegrees(10), t.Scale(2, 2); }, true, 1},
        {"scale then translate", [](LazyTransform& t) { t.Scale(2, 3), t.Translate(4, 5); }, false,
         2},
        {"rotate after scale", [](LazyTransform& t) { t.Scale(2, 2), t.RotateDegrees(30); }, true,
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LazyTransform t;
        c.build(t);
        EXPECT_EQ(t.fullMatrix, c.wantFull);
        EXPECT_EQ(t.scaleX, c.wantScaleX);
    }
}

TEST(LazyTransformTest, LazyAndFullFormsMapPointsAlike)
{
    // Scale, rotate, translate: the game's usual sequence. Each step's matrix
    // must equal the same steps applied to a plain matrix.
    struct Step
    {
        // The letters s, t and r choose scale, translate and rotate. A rotation takes its degrees
        // from a and ignores b.
        char op;
        float a, b;
    };
    const std::vector<std::vector<Step>> sequences = {
        {{'s', 2, 3}, {'t', 10, 20}},
        {{'s', -1, 1}, {'t', 7, 0}},
        {{'r', 30, 0}, {'t', 10, 20}},
        {{'t', 3, 4}, {'r', 45, 0}, {'t', 1, 1}},
        {{'s', 2, 2}, {'r', 30, 0}, {'t', 5, 6}},
        {{'t', 3, 4}, {'s', 2, 2}, {'t', 1, 0}, {'r', 90, 0}},
    };
    for (const auto& steps : sequences)
    {
        LazyTransform lazy;
        AffineMatrix plain;
        for (const Step& s : steps)
        {
            if (s.op == 's')
                lazy.Scale(s.a, s.b), plain.Scale(s.a, s.b);
            else if (s.op == 't')
                lazy.Translate(s.a, s.b), plain.Translate(s.a, s.b);
            else
                lazy.RotateDegrees(s.a), plain.RotateRadians(float(s.a * 3.14159265358979 / 180));
        }
        // The origin shows the translation alone; the other two points bring in rotation and scale
        // as well.
        for (const Vector2& p : {Vector2{0, 0}, Vector2{1, 0}, Vector2{-3, 7}})
        {
            const Vector2 want = plain.TransformPoint(p.x, p.y);
            const Vector2 got = lazy.GetMatrix().TransformPoint(p.x, p.y);
            EXPECT_NEAR(got.x, want.x, 1e-4f);
            EXPECT_NEAR(got.y, want.y, 1e-4f);
        }
    }
}

TEST(LazyTransformTest, FullMatrixTakesLaterCallsIntoTheMatrix)
{
    LazyTransform t;
    t.RotateDegrees(30);
    t.Scale(2, 2);
    ASSERT_TRUE(t.fullMatrix);
    // Once the matrix is full, a translation goes straight into it. Filling postTranslateX as well
    // would risk applying the move twice.
    t.Translate(100, 0);
    EXPECT_EQ(t.postTranslateX, 0.0f);
    EXPECT_NEAR(t.GetMatrix().m02, 100.0f, 1e-4f);
}
