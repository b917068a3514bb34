/*
 * Simulates one emitter in short time steps over a definition it only reads. Update cuts the
 * elapsed time into steps; each moves the clock, clears parts outside their interval, ages and
 * moves the other particles, then emits new ones from the rate. The live count is passed by
 * reference through the steps, so the types of all parts draw on one shared bound. Random numbers
 * are drawn only at emission and in a fixed order, so a run can be repeated after Restart.
 */
#include "platform/particles/LiveEmitter.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Platform
{

namespace
{

constexpr float kEmitterRadiansPerDegree = 3.14159265f / 180.0f;

uint32_t MixColor(uint32_t from, uint32_t to, float t)
{
    uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float a = static_cast<float>((from >> shift) & 0xFF);
        const float b = static_cast<float>((to >> shift) & 0xFF);
        const auto channel = static_cast<uint32_t>(std::lround(a + (b - a) * t));
        mixed |= std::min<uint32_t>(channel, 255) << shift;
    }
    return mixed;
}

// Scale, colour and (over the life) frame from the particle's age.
void UpdateLooks(LiveEmitter::Particle& particle, const ParticleTypeDefinition& type)
{
    const float t = particle.life > 0 ? std::min(1.0f, particle.age / particle.life) : 1.0f;
    particle.record.scale = type.sizeStart + (type.sizeEnd - type.sizeStart) * t;
    particle.record.color = MixColor(type.colorStart, type.colorEnd, t);
    if (type.frameMode == FrameMode::OverLife)
    {
        // At t = 1 the product is one past the last frame: with 4 files, t 0.5 gives frame 2, and
        // t 1 gives 4, held to 3.
        const int count = static_cast<int>(type.frames->files.size());
        particle.record.frame =
            std::min(count - 1, static_cast<int>(t * static_cast<float>(count)));
    }
}

} // namespace

// Parts and types keep raw pointers into the definition, which the shared pointer holds alive. The
// member definition is declared before random, so it is already set when the seed is read.
LiveEmitter::LiveEmitter(std::shared_ptr<const EmitterDefinition> emitterDefinition)
    : definition(std::move(emitterDefinition)), random(definition->seed)
{
    for (const ParticlePartDefinition& partDefinition : definition->parts)
    {
        Part& part = parts.emplace_back();
        part.definition = &partDefinition;
        for (const ParticleTypeDefinition& typeDefinition : partDefinition.types)
        {
            Type& type = part.types.emplace_back();
            type.definition = &typeDefinition;
            type.textureId = typeDefinition.frames->atlas;
        }
    }
}

void LiveEmitter::Restart()
{
    Stop();
    time = 0;
    random.Seed(definition->seed);
}

void LiveEmitter::ToInterval1(size_t most)
{
    Restart();
    if (definition->hasInterval1)
        Update(definition->interval1Ms, most);
}

// The clock and the generator are left alone, so a later Update can emit again.
void LiveEmitter::Stop()
{
    for (Part& part : parts)
        for (Type& type : part.types)
        {
            type.particles.clear();
            type.emitCarry = 0;
        }
}

bool LiveEmitter::Looping() const
{
    return loopMode == 0 ? definition->loop : loopMode == 1;
}

// A duration of 0 never runs out. Being over stops new particles only; those alive play on.
bool LiveEmitter::EmissionOver() const
{
    return interrupted ||
           (definition->durationMs > 0 && !Looping() && time >= definition->durationMs);
}

size_t LiveEmitter::LiveParticles() const
{
    size_t count = 0;
    for (const Part& part : parts)
        for (const Type& type : part.types)
            count += type.particles.size();
    return count;
}

bool LiveEmitter::Update(double ms, size_t most)
{
    size_t alive = LiveParticles();
    if (ms > 0 && std::isfinite(ms))
    {
        double remaining = std::min(ms, kLongestUpdate);
        while (remaining > 0)
        {
            const double step = std::min<double>(remaining, definition->updateMs);
            Step(static_cast<float>(step), alive, most);
            remaining -= step;
        }
    }
    return !(EmissionOver() && alive == 0);
}

// The start belongs to the interval and the end does not; an end of 0 leaves it open.
bool LiveEmitter::PartInInterval(size_t index) const
{
    if (index >= parts.size())
        return false;
    const ParticlePartDefinition& part = *parts[index].definition;
    return time >= part.intervalStart && (part.intervalEnd == 0 || time < part.intervalEnd);
}

void LiveEmitter::Step(float ms, size_t& alive, size_t most)
{
    time += ms;
    // The overshoot is kept: with a duration of 1000, 990 plus 20 wraps to 10. The wrap itself
    // removes no particles.
    if (definition->durationMs > 0 && time >= definition->durationMs && Looping())
        time = std::fmod(time, static_cast<double>(definition->durationMs));
    const bool emitting = !EmissionOver();
    for (size_t index = 0; index < parts.size(); ++index)
    {
        Part& part = parts[index];
        const bool inInterval = PartInInterval(index);
        for (Type& type : part.types)
        {
            if (inInterval)
                StepType(part, type, ms, emitting, alive, most);
            else
            {
                // Leaving the interval removes particles at once, whatever life they have left.
                // The shared count must drop before the clear, while the size is still known.
                alive -= type.particles.size();
                type.particles.clear();
                type.emitCarry = 0;
            }
        }
    }
}

void LiveEmitter::StepType(const Part& part, Type& type, float ms, bool emitting, size_t& alive,
                           size_t most)
{
    const ParticleTypeDefinition& definition = *type.definition;
    const float seconds = ms / 1000.0f;
    for (size_t i = 0; i < type.particles.size();)
    {
        Particle& particle = type.particles[i];
        particle.age += ms;
        if (particle.age >= particle.life)
        {
            // The last particle fills the gap, so i stays put to have that one stepped too. The
            // order of particles is not kept.
            particle = type.particles.back();
            type.particles.pop_back();
            --alive;
            continue;
        }
        particle.vy += definition.gravity * seconds;
        particle.record.x += particle.vx * seconds;
        particle.record.y += particle.vy * seconds;
        particle.record.angle += particle.spin * seconds;
        UpdateLooks(particle, definition);
        ++i;
    }
    if (!emitting)
        return;
    // The carry saves fractions: 30 per second at 50 ms is 1.5, so one particle comes now and two
    // in the next step. Particles held back by a bound are not owed later.
    type.emitCarry += definition.rate * seconds;
    const int count = static_cast<int>(type.emitCarry);
    type.emitCarry -= static_cast<float>(count);
    for (int i = 0; i < count && type.particles.size() < kMaxParticlesPerType && alive < most;
         ++i, ++alive)
        Emit(part, type);
}

void LiveEmitter::Emit(const Part& part, Type& type)
{
    const ParticleTypeDefinition& definition = *type.definition;
    Particle particle;
    particle.life = random.Range(definition.lifeMin, definition.lifeMax);
    // Every draw is made whatever the shape, so a shape never shifts the later numbers.
    const float shapeA = random.Range(0, 1);
    const float shapeB = random.Range(0, 1);
    float dx = 0, dy = 0;
    if (definition.shape == EmissionShape::Circle)
    {
        // The square root spreads points evenly over the area: a quarter of them fall within half
        // the radius. Here shapeWidth is the radius, while a rectangle uses it as the full width.
        const float radius = definition.shapeWidth * std::sqrt(shapeA);
        dx = radius * std::sin(shapeB * 360.0f * kEmitterRadiansPerDegree);
        dy = -radius * std::cos(shapeB * 360.0f * kEmitterRadiansPerDegree);
    }
    else if (definition.shape == EmissionShape::Rect)
    {
        dx = (shapeA - 0.5f) * definition.shapeWidth;
        dy = (shapeB - 0.5f) * definition.shapeHeight;
    }
    particle.record.x = x + part.definition->offsetX + dx;
    particle.record.y = y + part.definition->offsetY + dy;
    // The spread is the whole fan: direction 90 with spread 40 gives 70 to 110 degrees. 0 degrees
    // points to negative y, 90 to positive x.
    const float heading = (definition.direction + random.Range(-0.5f, 0.5f) * definition.spread) *
                          kEmitterRadiansPerDegree;
    const float speed = random.Range(definition.speedMin, definition.speedMax);
    particle.vx = std::sin(heading) * speed;
    particle.vy = -std::cos(heading) * speed;
    particle.spin = random.Range(definition.spinMin, definition.spinMax);
    const float pick = random.Range(0, static_cast<float>(definition.frames->files.size()));
    if (definition.frameMode == FrameMode::Random)
        particle.record.frame =
            std::min(static_cast<int>(pick), static_cast<int>(definition.frames->files.size()) - 1);
    // Sets the looks for age 0, since a new particle is first moved in the next step.
    UpdateLooks(particle, definition);
    type.particles.push_back(particle);
}

void LiveEmitter::SetPosition(float newX, float newY)
{
    // The shift needs the old position, so x and y are replaced last.
    if (positionMode)
        for (Part& part : parts)
            for (Type& type : part.types)
                for (Particle& particle : type.particles)
                {
                    particle.record.x += newX - x;
                    particle.record.y += newY - y;
                }
    x = newX;
    y = newY;
}

} // namespace Vorn::Platform
