#pragma once

#include "platform/particles/EmitterDefinition.h"
#include "platform/particles/ParticleLibrary.h"
#include "platform/particles/ParticleRandom.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn::Platform
{

// One emitter of the particle library at play: its clock, position, modes and the live
// particles of every particle type of every part. The same definition, seed and calls give
// the same particles.
class LiveEmitter
{
public:
    // Particles a type keeps alive at most.
    static constexpr size_t kMaxParticlesPerType =
        static_cast<size_t>(EmitterLimits::kMaxParticles);
    // Time one update may cover at most; the rest of a longer gap is dropped.
    static constexpr double kLongestUpdate = 10000;
    // No bound on the particles of the whole emitter but those of its types.
    static constexpr size_t kNoBound = SIZE_MAX;

    struct Particle
    {
        ParticleRecord record;
        float vx = 0, vy = 0; // pixels per second
        float spin = 0;       // degrees per second
        float age = 0, life = 0;
    };
    struct Type
    {
        const ParticleTypeDefinition* definition;
        int textureId = -1;
        float emitCarry = 0; // fraction of a particle owed to the next step
        std::vector<Particle> particles;
    };
    struct Part
    {
        const ParticlePartDefinition* definition;
        ParticleHandle handle = 0;
        std::vector<Type> types;
    };

    explicit LiveEmitter(std::shared_ptr<const EmitterDefinition> definition);

    const EmitterDefinition& Definition() const { return *definition; }
    std::vector<Part>& Parts() { return parts; }
    double Time() const { return time; }

    bool interpolation = false;
    int loopMode = 0; // 0: the file's loop; 1: always; any other: never
    bool positionMode = false;
    bool directionMode = false;
    bool interrupted = false;
    // Particles it may keep alive at most (the caller's bound).
    size_t room = kNoBound;

    // Time 0, no particles, the generator seeded again.
    void Restart();
    // Restart, then run ahead to the emitter's interval 1 when it has one, with at most `most`
    // particles alive.
    void ToInterval1(size_t most = kNoBound);
    // Removes every particle.
    void Stop();
    // Runs the emitter ms milliseconds on, in steps of its own update time, making no new
    // particle while `most` are alive; false when it has finished (no new particles will come
    // and none is alive).
    bool Update(double ms, size_t most = kNoBound);
    // With the position mode on, live particles move along.
    void SetPosition(float x, float y);
    bool PartInInterval(size_t part) const;
    bool Looping() const;
    size_t LiveParticles() const;

private:
    // alive: the emitter's live particles, kept up to date.
    void Step(float ms, size_t& alive, size_t most);
    void StepType(const Part& part, Type& type, float ms, bool emitting, size_t& alive,
                  size_t most);
    void Emit(const Part& part, Type& type);
    bool EmissionOver() const;

    std::shared_ptr<const EmitterDefinition> definition;
    std::vector<Part> parts;
    ParticleRandom random;
    double time = 0;
    float x = 0, y = 0;
};

} // namespace Vorn::Platform
