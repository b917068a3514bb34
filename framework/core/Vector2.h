#pragma once

namespace Vorn
{

// A point or direction in the plane.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const Vector2& other) const = default;
};

} // namespace Vorn
