#pragma once

namespace Vorn
{

// A column vector (x, y, z); a plane point is (x, y, 1).
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector3& other) const = default;
};

} // namespace Vorn
