/*
 * Builds 2D transforms step by step: each operation fills an elementary matrix and combines it
 * with the current one through ApplyAfter, so the order of calls matters.
 */
#include "framework/core/AffineMatrix.h"

#include <cmath>

namespace Vorn
{

Vector2 AffineMatrix::TransformPoint(float x, float y) const
{
    return Vector2{m00 * x + m01 * y + m02, m10 * x + m11 * y + m12};
}

void AffineMatrix::ApplyAfter(const Matrix3x3& elementary)
{
    // This matrix is both operand and result, so Multiply must tolerate the overlap.
    Multiply(*this, elementary, *this);
}

void AffineMatrix::Translate(float tx, float ty)
{
    Matrix3x3 e;
    e.SetIdentity();
    e.m02 = tx;
    e.m12 = ty;
    ApplyAfter(e);
}

void AffineMatrix::RotateRadians(float angle)
{
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    Matrix3x3 e;
    e.SetIdentity();
    // Starting from identity, a quarter turn takes (1, 0) to (0, -1).
    e.m00 = c;
    e.m01 = s;
    e.m10 = -s;
    e.m11 = c;
    ApplyAfter(e);
}

void AffineMatrix::Scale(float sx, float sy)
{
    Matrix3x3 e;
    e.SetIdentity();
    e.m00 = sx;
    e.m11 = sy;
    ApplyAfter(e);
}

} // namespace Vorn
