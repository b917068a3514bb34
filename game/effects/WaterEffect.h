#pragma once

#include "game/effects/MeshEffect.h"

#include <vector>

namespace Vorn
{

// Water: the grid swayed (mode 1) or rippled (mode 2) by a sine wave that travels to the
// right at one radian per second, each row with a random phase of its own.
class WaterEffect : public MeshEffect
{
public:
    static constexpr int kSway = 1;
    static constexpr int kRipple = 2;

    // The caller keeps the image. The row phases come from StandardRandom.
    WaterEffect(int rows, int columns, Image* image);

    void SetPosition(float x, float y);
    // 1 or 2; other values freeze the vertices where they are.
    void SetMode(int mode);
    void Update(float step) override;
    void Draw(Graphics& graphics, bool wireframe) override;

    float X() const { return x; }
    float Y() const { return y; }
    float Time() const { return time; }

private:
    std::vector<float> phases; // one per row
    float x = 0;
    float y = 0;
    int mode = kSway;
    float time = 0;
};

} // namespace Vorn
