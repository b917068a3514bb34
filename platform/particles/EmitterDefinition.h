#pragma once

#include "platform/particles/ParticleLibrary.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Platform
{

// What a particle file may ask for: the engine keeps and moves every live particle at every
// step of its emitter, so the file is held to what the game can draw.
struct EmitterLimits
{
    static constexpr float kMaxRate = 5000;    // new particles per second of one type
    static constexpr float kMaxLifeMs = 60000; // life of one particle
    // Alive at once in one emitter, its subs' included: the sum of rate x life of its types.
    static constexpr float kMaxParticles = 5000;
    static constexpr size_t kMaxFrames = 256;   // frame names of one type
    static constexpr size_t kMaxTypes = 16;     // particle types of one emitter, its subs' too
    static constexpr size_t kMaxParts = 16;     // the emitter itself and its subs
    static constexpr size_t kMaxEntries = 4096; // folders and emitters of one file
    static constexpr int kMaxAtlases = 16;      // made at once (a 1024 x 1024 atlas is 4 MiB)
};

// Which frame of its type a particle shows.
enum class FrameMode
{
    Random,   // one frame picked at birth
    OverLife, // the frames in turn over the particle's life
    Fixed,    // always the first frame
};

// Where in a part new particles appear.
enum class EmissionShape
{
    Point,
    Circle, // inside a circle of radius shapeWidth
    Rect,   // inside a shapeWidth x shapeHeight rectangle centred on the part
};

// The frames of one particle type, placed in an atlas by the library; the records stay
// valid for the library's lifetime.
struct TypeFrames
{
    std::vector<std::string> files; // picture names with a four-character extension
    int width = 16, height = 16;    // of every frame, atlas pixels
    int atlas = -1;                 // atlas index once the atlases are made
    std::vector<ParticleTexture> records;
};

// One kind of particle of a part (times in milliseconds, distances in pixels, angles in
// degrees with 0 straight up and growing clockwise).
struct ParticleTypeDefinition
{
    bool additive = false;
    float rate = 10; // particles per second
    float lifeMin = 1000, lifeMax = 1000;
    float speedMin = 0, speedMax = 0; // pixels per second
    float direction = 0, spread = 360;
    float gravity = 0; // pixels per second per second, downwards
    float sizeStart = 1, sizeEnd = 1;
    float spinMin = 0, spinMax = 0; // degrees per second
    uint32_t colorStart = 0xFFFFFFFF, colorEnd = 0xFFFFFFFF;
    FrameMode frameMode = FrameMode::Random;
    EmissionShape shape = EmissionShape::Point;
    float shapeWidth = 0, shapeHeight = 0;
    std::shared_ptr<TypeFrames> frames = std::make_shared<TypeFrames>();
};

// The emitter itself (part 0) or one of its sub-emitters.
struct ParticlePartDefinition
{
    float offsetX = 0, offsetY = 0; // from the emitter's position
    // The part lives (emits and is drawn) from intervalStart to intervalEnd; 0 = no end.
    float intervalStart = 0, intervalEnd = 0;
    std::vector<ParticleTypeDefinition> types;
};

struct EmitterDefinition
{
    std::string name;
    uint32_t seed = 1;
    float updateMs = 10;  // the emitter's own step
    float durationMs = 0; // 0 = endless
    bool loop = false;
    bool hasInterval1 = false;
    float interval1Ms = 0; // where playing starts: the emitter is run ahead to this time
    std::vector<ParticlePartDefinition> parts;
};

} // namespace Vorn::Platform
