#pragma once

#include "game/effects/SimpleParticle.h"

#include <array>
#include <string>
#include <vector>

namespace Vorn
{

class Graphics;
class Image;

// The game's own small particle emitter: up to 500 sprite particles with random start
// values, linear ramps of size, spin and colour over their life, radial and tangential pull
// about the emitter, an optional path the emitter follows and an optional clip polygon.
// Directions are radians, 0 straight up, growing clockwise.
class SimpleEmitter
{
public:
    static constexpr int kMaxParticles = 500;
    // Age of an emitter that has finished emitting; other negative ages never finish.
    static constexpr float kFinished = -2;

    struct Point
    {
        int x = 0, y = 0;
    };

    // How the emitter follows its path.
    static constexpr int kPathOnce = 0;
    static constexpr int kPathLoop = 1;
    static constexpr int kPathBackAndForth = 2;

    // Parameters (set by whoever makes the emitter).
    Image* image = nullptr; // not owned; without one nothing is drawn
    int rate = 0;           // particles per second
    float duration = 0;     // seconds of emission
    float lifeMin = 0, lifeMax = 0;
    float direction = 0, spread = 0;
    bool followMotion = false;
    float speedMin = 0, speedMax = 0;
    float gravityMin = 0, gravityMax = 0;
    float radialMin = 0, radialMax = 0;
    float tangentialMin = 0, tangentialMax = 0;
    float sizeStart = 1, sizeEnd = 1, sizeVariation = 0;
    float spinStart = 0, spinEnd = 0, spinVariation = 0;
    float redStart = 1, greenStart = 1, blueStart = 1, alphaStart = 1;
    float redEnd = 1, greenEnd = 1, blueEnd = 1, alphaEnd = 1;
    float colorVariation = 0, alphaVariation = 0;
    std::vector<Point> clipPolygon; // used from 3 points
    std::vector<Point> path;
    bool additive = false;
    std::string name;
    int pathMode = kPathOnce;
    bool pathBackwards = false;
    float segmentDuration = 1;
    bool pathActive = false;
    float stepInterval = 0; // 0: a step on every update
    float age = 0;
    float drawOffsetX = 0, drawOffsetY = 0;
    bool boundsEnabled = false;

    // One board update: at most one emitter step per call (see stepInterval).
    void Step(float dt);
    // With carry the live particles move along; without, new particles spread along the way
    // from the old position.
    void SetPosition(float x, float y, bool carry);
    void Draw(Graphics& graphics);
    // Whether a point lies inside the clip polygon (winding number).
    bool Clip(int x, int y) const;

    int GetParticleCount() const { return count; }
    const SimpleParticle& GetParticle(int index) const
    {
        return particles[static_cast<size_t>(index)];
    }
    float GetX() const { return x; }
    float GetY() const { return y; }
    int GetPathIndex() const { return pathIndex; }
    // min x, min y, max x, max y of the particles when bounds are enabled.
    std::array<float, 4> GetBounds() const { return {minX, minY, maxX, maxY}; }

private:
    void Update(float dt);
    void StepPath(float dt);
    void Emit();
    void ExtendBounds(float px, float py);

    float intervalAccumulator = 0;
    float emissionAccumulator = 0;
    float previousX = 0, previousY = 0;
    float x = 0, y = 0;
    float segmentTimer = 0;
    int pathIndex = 0;
    int count = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool boundsReset = true;
    std::array<SimpleParticle, kMaxParticles> particles{};
};

} // namespace Vorn
