#pragma once

#include "framework/core/AffineMatrix.h"

namespace Vorn
{

// A transform kept as a few numbers (translate, rotate or scale) for as long as
// the calls allow, so that drawing can pick a plain, rotated, mirrored or
// stretched blit; it switches to a full matrix for good when they do not.
// Until then it equals T(post) x X x T(pre), where X is the rotation when
// rotated, the scale when scaled (the pre-translation is then 0), else identity.
// The drawing context reads the fields directly.
struct LazyTransform
{
    AffineMatrix matrix;
    bool dirty = true;
    bool fullMatrix = false;
    bool rotated = false;
    bool scaled = false;
    float preTranslateX = 0.0f;
    float preTranslateY = 0.0f;
    float postTranslateX = 0.0f;
    float postTranslateY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f;

    void Translate(float dx, float dy);
    void RotateRadians(float radians);
    void RotateDegrees(float degrees);
    void Scale(float sx, float sy);

    void MakeFullMatrix();
    void RebuildMatrix();
    const AffineMatrix& GetMatrix();

private:
    bool CanScaleLazily(float sx, float sy) const;
};

} // namespace Vorn
