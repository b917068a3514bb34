/*
 * Collects translate, rotate and scale calls in a few fields and builds the matrix from them when
 * it is asked for. A change to the fields sets dirty, and RebuildMatrix clears it. Once fullMatrix
 * is set, the calls work on the matrix directly and leave dirty false, so GetMatrix does not
 * rebuild over their result.
 */
#include "framework/core/LazyTransform.h"

namespace Vorn
{

void LazyTransform::Translate(float dx, float dy)
{
    if (fullMatrix)
    {
        matrix.Translate(dx, dy);
        return;
    }
    dirty = true;
    if (rotated || scaled)
    {
        postTranslateX += dx;
        postTranslateY += dy;
    }
    else
    {
        preTranslateX += dx;
        preTranslateY += dy;
    }
}

void LazyTransform::RotateRadians(float radians)
{
    // The fields can express a rotation or a scale, not both.
    if (scaled)
        MakeFullMatrix();
    if (fullMatrix)
    {
        matrix.RotateRadians(radians);
        return;
    }
    // The post-translation stays after the whole rotation.
    angle += radians;
    dirty = true;
    rotated = true;
}

void LazyTransform::RotateDegrees(float degrees)
{
    RotateRadians(float(double(degrees) * 3.1415927410125732 / 180.0));
}

// From scaleX 1, a factor of -1 is kept as a mirror; a second -1 gives a product of 1 and leads to
// the full matrix.
bool LazyTransform::CanScaleLazily(float sx, float sy) const
{
    if (rotated || preTranslateX != 0.0f || preTranslateY != 0.0f || sy < 0.0f)
        return false;
    // A negative factor is kept only when it makes a plain horizontal mirror.
    return sx >= 0.0f || scaleX * sx == -1.0f;
}

void LazyTransform::Scale(float sx, float sy)
{
    if (!fullMatrix && CanScaleLazily(sx, sy))
    {
        scaleX *= sx;
        scaleY *= sy;
        dirty = true;
        scaled = true;
        return;
    }
    MakeFullMatrix();
    matrix.Scale(sx, sy);
}

void LazyTransform::MakeFullMatrix()
{
    if (fullMatrix)
        return;
    fullMatrix = true;
    RebuildMatrix();
}

void LazyTransform::RebuildMatrix()
{
    if (!dirty)
        return;
    dirty = false;
    matrix.SetIdentity();
    // The pre-translation goes in before the rotation, which therefore turns it too; the
    // post-translation is added last and is not turned.
    matrix.m02 = preTranslateX;
    matrix.m12 = preTranslateY;
    if (scaled)
    {
        matrix.m00 = scaleX;
        matrix.m11 = scaleY;
    }
    else if (rotated)
    {
        matrix.RotateRadians(angle);
    }
    if (postTranslateX != 0.0f || postTranslateY != 0.0f)
        matrix.Translate(postTranslateX, postTranslateY);
}

const AffineMatrix& LazyTransform::GetMatrix()
{
    RebuildMatrix();
    return matrix;
}

} // namespace Vorn
