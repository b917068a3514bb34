/*
 * Waves a picture laid on a mesh grid: Update advances a clock and rewrites every vertex from it,
 * and Draw paints the grid at the stored position.
 */
#include "game/effects/WaterEffect.h"

#include "framework/core/StandardRandom.h"

#include <cmath>

namespace Vorn
{

namespace
{

constexpr float kPi = 3.1415927f;

} // namespace

WaterEffect::WaterEffect(int gridRows, int gridColumns, Image* picture)
    : MeshEffect(gridColumns, gridRows), phases(static_cast<size_t>(gridRows > 0 ? gridRows : 0))
{
    image = picture;
    grid->SetImage(picture);
    for (size_t i = 0; i < phases.size(); ++i)
        phases[i] = static_cast<float>(StandardRandom::Next() / 32767.0 * 100 +
                                       static_cast<double>(i) - 50);
    SetPosition(0, 126.0f);
}

void WaterEffect::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

void WaterEffect::SetMode(int newMode)
{
    mode = newMode;
}

void WaterEffect::Update(float step)
{
    // The clock runs on in a frozen mode too, so going back to mode 1 or 2 jumps to the wave's
    // present place.
    time += step;
    if (mode != kSway && mode != kRipple)
        return;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
        {
            // The factor 4 pi puts two whole waves across the grid: before phase and time, the
            // angle runs from -2 pi to 2 pi.
            const float angle =
                (static_cast<float>(j) / static_cast<float>(columns - 1) - 0.5f) * kPi * 4 +
                phases[static_cast<size_t>(i)] - time;
            const float s = std::sin(angle);
            // Sway grows with the row index: row 0 stays still, while row 10 moves up to 10
            // sideways and 12 vertically.
            if (mode == kSway)
                grid->SetVertex(j, i, static_cast<float>(i) * s, s * (static_cast<float>(i) * 1.2f),
                                MeshGrid::kFromRest);
            else
                grid->SetVertex(j, i, 0, 1.5f * s, MeshGrid::kFromRest);
        }
}

void WaterEffect::Draw(Graphics& graphics, bool wireframe)
{
    grid->Draw(graphics, x, y, wireframe);
}

} // namespace Vorn
