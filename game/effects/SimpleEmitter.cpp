/*
 * Simulates and draws a small pool of sprite particles. Step decides when an Update is due; Update
 * ages the emitter, moves it along its path, advances the particles and then emits new ones
 * through Emit. Live particles fill the first count elements, and a dead one is replaced by the
 * last, so their order changes. The previous position, set by SetPosition and levelled at the end
 * of Update, is what spreads new particles along the emitter's way.
 */
#include "game/effects/SimpleEmitter.h"

#include "framework/core/LazyTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/effects/EmitterRandom.h"
#include "game/effects/ParticleMath.h"
#include "game/services/GameAppHost.h"
#include "game/services/GameGlobals.h"

#include <cmath>

namespace Vorn
{

namespace
{

constexpr float kHalfPi = 1.5707964f;

} // namespace

// With an interval, time is saved up until one step is due. For an interval of 0.5 and calls of
// 0.2, the third call runs one Update of 0.5 and keeps 0.1. A single call of 1.7 also runs just
// one Update and keeps 0.2, dropping the other whole intervals.
void SimpleEmitter::Step(float dt)
{
    if (stepInterval == 0)
    {
        Update(dt);
        return;
    }
    intervalAccumulator += dt;
    if (intervalAccumulator < stepInterval)
        return;
    Update(stepInterval);
    // The test for a positive interval keeps a negative one from looping forever.
    while (intervalAccumulator >= stepInterval && stepInterval > 0)
        intervalAccumulator -= stepInterval;
}

void SimpleEmitter::ExtendBounds(float px, float py)
{
    if (!boundsEnabled)
        return;
    // The first point after a reset replaces the old box instead of growing it.
    if (boundsReset)
    {
        minX = maxX = px;
        minY = maxY = py;
        boundsReset = false;
        return;
    }
    minX = std::min(minX, px);
    minY = std::min(minY, py);
    maxX = std::max(maxX, px);
    maxY = std::max(maxY, py);
}

void SimpleEmitter::Update(float dt)
{
    // A negative age stands still, so an emitter given one other than kFinished keeps emitting
    // without end.
    if (age >= 0)
    {
        age += dt;
        if (duration <= age)
            age = kFinished;
    }
    if (pathActive)
        StepPath(dt);
    // The box is rebuilt from this update's particles; if there are none, the previous box stays.
    if (boundsEnabled)
        boundsReset = true;
    for (int i = 0; i < count;)
    {
        SimpleParticle& p = particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life)
        {
            // The last live particle takes this slot, and i is not raised, so that particle gets
            // its own update next.
            p = particles[static_cast<size_t>(--count)];
            continue;
        }
        const float dx = p.x - x, dy = p.y - y;
        // (rx, ry) points from the emitter to the particle, so a positive radial value pushes
        // outwards and a negative one pulls in. The tangential part acts at a right angle to it.
        // For a particle exactly on the emitter both are 0, because FastInvSqrt(0) is finite.
        const float inverse = FastInvSqrt(dx * dx + dy * dy);
        const float rx = dx * inverse, ry = dy * inverse;
        const float ax = rx * p.radial - ry * p.tangential;
        const float ay = ry * p.radial + rx * p.tangential;
        p.vx += ax * dt;
        p.vy += ay * dt + p.gravity * dt;
        p.x += p.vx;
        p.y += p.vy;
        p.spin += p.spinRate * dt;
        p.size += p.sizeRate * dt;
        p.red += p.redRate * dt;
        p.green += p.greenRate * dt;
        p.blue += p.blueRate * dt;
        p.alpha += p.alphaRate * dt;
        ExtendBounds(p.x, p.y);
        ++i;
    }
    if (age != kFinished)
    {
        // The fraction of a particle left over is carried to the next update: a rate of 5 with dt
        // 0.5 owes 2.5, emits 2 and carries 0.5, so the next update emits 3.
        float owed = static_cast<float>(rate) * dt + emissionAccumulator;
        int n = static_cast<int>(owed);
        // True on the first update of an emitter starting at age 0: it emits exactly one particle,
        // whatever the rate, and carries nothing.
        if (age - dt == 0)
            n = 1, owed = 1;
        emissionAccumulator = owed - static_cast<float>(n);
        // Particles that find the pool full are dropped, not owed to a later update.
        for (; n > 0 && count < kMaxParticles; --n)
            Emit();
    }
    // Without this, an emitter that has stopped moving would go on spreading particles over its
    // last stretch.
    previousX = x;
    previousY = y;
}

// Needs a free slot, which Update checks before calling. The slot becomes live when count is
// raised at the end.
void SimpleEmitter::Emit()
{
    SimpleParticle& p = particles[static_cast<size_t>(count)];
    p = SimpleParticle{};
    p.life = EmitterRandom::Range(lifeMin, lifeMax);
    // Picks a place along the way since the last update: moving from x = 0 to 10 with t = 0.3
    // starts at 3, before the scatter of up to 2 pixels.
    const float t = EmitterRandom::Range(0, 1);
    p.x = previousX + (x - previousX) * t;
    p.y = previousY + (y - previousY) * t;
    p.x += EmitterRandom::Range(-2, 2);
    p.y += EmitterRandom::Range(-2, 2);
    // Subtracting a quarter turn makes direction 0 point up, since y grows downwards: the angle is
    // then -pi/2 and vy is -speed. Taking off half the spread centres it on the direction.
    float angle = EmitterRandom::Range(0, spread) + (direction - kHalfPi) - spread / 2;
    // The angle from the new position back to the previous one replaces "up" as the zero
    // direction, and the added quarter turn cancels the one taken off above. Moving right with
    // direction 0 therefore shoots to the left.
    if (followMotion)
        angle += std::atan2(previousY - y, previousX - x) + kHalfPi;
    const float speed = EmitterRandom::Range(speedMin, speedMax);
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.gravity = EmitterRandom::Range(gravityMin, gravityMax);
    p.radial = EmitterRandom::Range(radialMin, radialMax);
    p.tangential = EmitterRandom::Range(tangentialMin, tangentialMax);
    // A rate that reaches the end value over the particle's life (none for no life).
    auto rateTo = [&](float end, float start) { return p.life > 0 ? (end - start) / p.life : 0; };
    // The variation says how far towards the end value a start may lie: from 1 to 3 with variation
    // 0.5, a particle starts between 1 and 2. Its rate is worked out from that start, so it still
    // arrives at 3. Spin, colour and alpha work the same way.
    p.size = EmitterRandom::Range(sizeStart, sizeStart + (sizeEnd - sizeStart) * sizeVariation);
    p.sizeRate = rateTo(sizeEnd, p.size);
    p.spin = EmitterRandom::Range(spinStart, spinStart + (spinEnd - spinStart) * spinVariation);
    p.spinRate = rateTo(spinEnd, p.spin);
    p.red = EmitterRandom::Range(redStart, redStart + (redEnd - redStart) * colorVariation);
    p.green =
        EmitterRandom::Range(greenStart, greenStart + (greenEnd - greenStart) * colorVariation);
    p.blue = EmitterRandom::Range(blueStart, blueStart + (blueEnd - blueStart) * colorVariation);
    p.alpha =
        EmitterRandom::Range(alphaStart, alphaStart + (alphaEnd - alphaStart) * alphaVariation);
    p.redRate = rateTo(redEnd, p.red);
    p.greenRate = rateTo(greenEnd, p.green);
    p.blueRate = rateTo(blueEnd, p.blue);
    p.alphaRate = rateTo(alphaEnd, p.alpha);
    ExtendBounds(p.x, p.y);
    ++count;
}

void SimpleEmitter::StepPath(float dt)
{
    // A segment needs a duration; without one the path stops.
    if (!(segmentDuration > 0))
    {
        pathActive = false;
        return;
    }
    const int points = static_cast<int>(path.size());
    segmentTimer += dt;
    // A long step can pass several segments: with a duration of 1 and a timer of 2.5, the index
    // moves on twice and 0.5 is left.
    while (pathActive && segmentDuration < segmentTimer)
    {
        segmentTimer -= segmentDuration;
        switch (pathMode)
        {
        case kPathOnce:
            if (++pathIndex >= points - 1)
                pathActive = false;
            break;
        case kPathLoop:
            // With 4 points the index runs 0, 1, 2, 0: there is no segment from the last point to
            // the first, so the emitter jumps back. Fewer than 2 points would make the modulus
            // zero or negative.
            pathIndex = points >= 2 ? (pathIndex + 1) % (points - 1) : 0;
            break;
        case kPathBackAndForth:
            if (!pathBackwards && ++pathIndex >= points)
                pathIndex = points - 1, pathBackwards = true;
            else if (pathBackwards && --pathIndex < 0)
                pathIndex = 0, pathBackwards = false;
            break;
        default:
            pathActive = false;
            break;
        }
    }
    if (!pathActive || pathIndex < 0 || pathIndex >= points - 1)
        return;
    const Point& from = path[static_cast<size_t>(pathIndex)];
    const Point& to = path[static_cast<size_t>(pathIndex + 1)];
    const float fraction = segmentTimer / segmentDuration;
    // The distance covered is truncated to whole pixels: halfway from 10 to 15 gives 12. Live
    // particles are not carried, so they trail behind the emitter.
    SetPosition(static_cast<float>(from.x + static_cast<int>((to.x - from.x) * fraction)),
                static_cast<float>(from.y + static_cast<int>((to.y - from.y) * fraction)), false);
}

void SimpleEmitter::SetPosition(float newX, float newY, bool carry)
{
    // The previous position moves by the same amount as the emitter, so a carried move adds no
    // stretch for new particles to spread over. A finished emitter also gets no stretch. Otherwise
    // the stretch starts at the current position, so of several moves between two updates only the
    // last one counts.
    if (carry)
    {
        const float dx = newX - x, dy = newY - y;
        for (int i = 0; i < count; ++i)
        {
            particles[static_cast<size_t>(i)].x += dx;
            particles[static_cast<size_t>(i)].y += dy;
        }
        previousX += dx;
        previousY += dy;
    }
    else if (age == kFinished)
        previousX = newX, previousY = newY;
    else
        previousX = x, previousY = y;
    x = newX;
    y = newY;
}

// Counts edges crossing the point's row to one side of it, up and down with opposite signs. Each
// edge includes one end's y and not the other's, so a corner shared by two edges isn't counted
// twice. An empty polygon contains nothing.
bool SimpleEmitter::Clip(int px, int py) const
{
    int winding = 0;
    const size_t n = clipPolygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Point& p = clipPolygon[i];
        const Point& q = clipPolygon[(i + 1) % n];
        // The products are widened because they could overflow an int with large coordinates.
        const long long side = static_cast<long long>(q.x - p.x) * (py - p.y) -
                               static_cast<long long>(px - p.x) * (q.y - p.y);
        if (p.y <= py && py < q.y && side > 0)
            ++winding;
        else if (q.y <= py && py < p.y && side < 0)
            --winding;
    }
    return winding != 0;
}

void SimpleEmitter::Draw(Graphics& graphics)
{
    if (!image)
        return;
    // Blend mode, colour and tinting are saved here and put back after the loop, so leave the loop
    // only in ways that reach that code.
    const BlendMode oldMode = graphics.CurrentBlendMode();
    const BlendMode mode = additive ? BlendMode::Additive : BlendMode::Normal;
    if (mode != oldMode)
        graphics.SetBlendMode(mode);
    const Color oldColor = graphics.DrawColor();
    const bool oldTint = graphics.TintImages();
    graphics.SetTintImages(true);
    const bool accelerated = gGameAppHost && gGameAppHost->Is3DAccelerated();
    const auto width = static_cast<float>(image->Width());
    const auto height = static_cast<float>(image->Height());
    for (int i = 0; i < count; ++i)
    {
        const SimpleParticle& p = particles[static_cast<size_t>(i)];
        const float drawnX = p.x + drawOffsetX, drawnY = p.y + drawOffsetY;
        // The test uses the position with the draw offset added, so the polygon is in drawn
        // coordinates.
        if (clipPolygon.size() >= 3 && !Clip(static_cast<int>(drawnX), static_cast<int>(drawnY)))
            continue;
        const uint32_t packed = PackParticleColor(p.red, p.green, p.blue, p.alpha);
        graphics.SetDrawColor(Color(
            static_cast<int32_t>((packed >> 16) & 0xFF), static_cast<int32_t>((packed >> 8) & 0xFF),
            static_cast<int32_t>(packed & 0xFF), static_cast<int32_t>(packed >> 24)));
        LazyTransform transform;
        // The angle is age times spin, so spin acts as a turning speed and a particle starts
        // unrotated.
        transform.RotateRadians(p.age * p.spin);
        transform.Scale(p.size, p.size);
        // Without acceleration, additive particles are drawn as scaled rectangles without
        // rotation. Their corner is found from the centre: a 32 pixel picture at size 2 centred on
        // 100 starts at 68 and is 64 wide.
        if (accelerated)
            graphics.DrawImageTransformedAtFloat(image, transform, drawnX, drawnY);
        else if (additive)
            graphics.DrawImageScaled(image, static_cast<int>(drawnX - width * p.size / 2),
                                     static_cast<int>(drawnY - height * p.size / 2),
                                     static_cast<int>(width * p.size),
                                     static_cast<int>(height * p.size));
        else
            graphics.DrawImageTransformed(image, transform, drawnX, drawnY);
    }
    graphics.SetDrawColor(oldColor);
    graphics.SetTintImages(oldTint);
    if (mode != oldMode)
        graphics.SetBlendMode(oldMode);
}

} // namespace Vorn
