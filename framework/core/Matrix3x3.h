#pragma once

#include "framework/core/Vector3.h"

namespace Vorn
{

// 3x3 float matrix acting on column vectors; m02 and m12 hold the translation.
struct Matrix3x3
{
    float m00 = 0.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 0.0f, m12 = 0.0f;
    float m20 = 0.0f, m21 = 0.0f, m22 = 0.0f;

    void SetIdentity();
    void Assign(const Matrix3x3& other) { *this = other; }

    // out = b x a (the second operand on the left). out may be a or b.
    static Matrix3x3& Multiply(const Matrix3x3& a, const Matrix3x3& b, Matrix3x3& out);

    Vector3 TransformVector(const Vector3& v) const;

    bool operator==(const Matrix3x3& other) const = default;
};

} // namespace Vorn
