#pragma once

namespace Vorn
{

// One particle of a SimpleEmitter. Velocities are pixels per emitter step; rates are per
// second; colours 0..1 (not clamped).
struct SimpleParticle
{
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float gravity = 0;
    float radial = 0;     // away from the emitter (negative pulls in)
    float tangential = 0; // at right angles to the radial direction
    float spin = 0, spinRate = 0;
    float size = 0, sizeRate = 0;
    float red = 0, green = 0, blue = 0, alpha = 0;
    float redRate = 0, greenRate = 0, blueRate = 0, alphaRate = 0;
    float age = 0;
    float life = 0;
};

} // namespace Vorn
