#pragma once

#include "game/effects/SimpleEmitter.h"

#include <array>
#include <memory>

namespace Vorn
{

class Graphics;

// A board's simple emitters (up to 100), stepped every update and removed once finished and
// empty. Nothing in the game adds one yet.
class ParticleEmitterList
{
public:
    static constexpr int kSlots = 100;

    void Init(float capacity);
    // Takes the emitter; false (and the emitter is dropped) when every slot is taken.
    bool Add(std::unique_ptr<SimpleEmitter> emitter);
    void UpdateAll(float dt);
    void DrawAll(Graphics& graphics);
    void DestroyAll();
    int Count() const { return count; }
    SimpleEmitter* Get(int index) const;

private:
    float capacity = 100;
    int count = 0;
    std::array<std::unique_ptr<SimpleEmitter>, kSlots> emitters;
};

} // namespace Vorn
