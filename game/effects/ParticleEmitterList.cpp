/*
 * Keeps the live emitters packed in the first count slots, in no lasting order. Add appends, and
 * UpdateAll fills the slot of a removed emitter with the last one, so an index or pointer from Get
 * may be stale after the next update.
 */
#include "game/effects/ParticleEmitterList.h"

#include "game/story/ScriptCoverage.h"

namespace Vorn
{

namespace
{

constexpr const char* kSimpleEmitterRow = "simple emitter";

const ScriptCoverage::Rows kCoverage("effect", {kSimpleEmitterRow});

} // namespace

void ParticleEmitterList::Init(float value)
{
    capacity = value;
    DestroyAll();
}

bool ParticleEmitterList::Add(std::unique_ptr<SimpleEmitter> emitter)
{
    if (!emitter || count >= kSlots)
        return false;
    emitters[static_cast<size_t>(count++)] = std::move(emitter);
    kCoverage.Fire(kSimpleEmitterRow);
    return true;
}

void ParticleEmitterList::UpdateAll(float dt)
{
    for (int i = 0; i < count;)
    {
        SimpleEmitter& emitter = *emitters[static_cast<size_t>(i)];
        emitter.Step(dt);
        // Both conditions are needed: an emitter that has stopped emitting still has to move and
        // draw its remaining particles.
        if (emitter.age == SimpleEmitter::kFinished && emitter.GetParticleCount() == 0)
        {
            --count;
            emitters[static_cast<size_t>(i)].reset();
            // When i equals the lowered count, the removed emitter was the last and there is
            // nothing to move.
            if (i != count)
                emitters[static_cast<size_t>(i)] = std::move(emitters[static_cast<size_t>(count)]);
            // i stays where it is, so the emitter moved into this slot is stepped in this pass
            // too.
            continue;
        }
        ++i;
    }
}

void ParticleEmitterList::DrawAll(Graphics& graphics)
{
    for (int i = 0; i < count; ++i)
        emitters[static_cast<size_t>(i)]->Draw(graphics);
}

void ParticleEmitterList::DestroyAll()
{
    for (auto& emitter : emitters)
        emitter.reset();
    count = 0;
}

SimpleEmitter* ParticleEmitterList::Get(int index) const
{
    return index >= 0 && index < count ? emitters[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace Vorn
