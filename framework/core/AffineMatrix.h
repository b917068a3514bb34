#pragma once

#include "framework/core/Matrix3x3.h"
#include "framework/core/Vector2.h"

namespace Vorn
{

// A plane transform. Each operation is applied after the ones before it:
// the matrix becomes E x M for the operation's elementary matrix E.
struct AffineMatrix : Matrix3x3
{
    AffineMatrix() { SetIdentity(); }

    Vector2 TransformPoint(float x, float y) const;

    void Translate(float tx, float ty);
    // With y pointing down the screen a positive angle turns counter-clockwise.
    void RotateRadians(float angle);
    void Scale(float sx, float sy);

private:
    void ApplyAfter(const Matrix3x3& elementary);
};

} // namespace Vorn
