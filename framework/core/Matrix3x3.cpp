/*
 * Implements 3x3 products and vector transforms. Multiply works on flat row-by-row copies, where
 * cell (row, column) has the index row * 3 + column.
 */
#include "framework/core/Matrix3x3.h"

#include <array>

namespace Vorn
{

namespace
{

using Cells = std::array<float, 9>;

Cells ToCells(const Matrix3x3& m)
{
    return {m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22};
}

void FromCells(const Cells& c, Matrix3x3& m)
{
    m.m00 = c[0], m.m01 = c[1], m.m02 = c[2];
    m.m10 = c[3], m.m11 = c[4], m.m12 = c[5];
    m.m20 = c[6], m.m21 = c[7], m.m22 = c[8];
}

} // namespace

void Matrix3x3::SetIdentity()
{
    FromCells({1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}, *this);
}

// Applied to a column vector, the result does a first and then b. Both operands are copied before
// out is written, which is what lets out be one of them.
Matrix3x3& Matrix3x3::Multiply(const Matrix3x3& a, const Matrix3x3& b, Matrix3x3& out)
{
    const Cells left = ToCells(b);
    const Cells right = ToCells(a);
    Cells result{};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // Every partial sum is kept as a float, in the order k = 0, 1, 2.
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
            {
                const float product = left[row * 3 + k] * right[k * 3 + column];
                sum = sum + product;
            }
            result[row * 3 + column] = sum;
        }
    }
    FromCells(result, out);
    return out;
}

// The z component decides whether the translation counts: with z = 1, m02 and m12 are added in
// full, with z = 0 not at all.
Vector3 Matrix3x3::TransformVector(const Vector3& v) const
{
    return Vector3{m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                   m20 * v.x + m21 * v.y + m22 * v.z};
}

} // namespace Vorn
