#pragma once

namespace Vorn::Platform
{
struct ParticleRecord;
struct ParticleTexture;
} // namespace Vorn::Platform

// One texture frame of a particle type and how a particle is drawn with it.
class MP_Frame
{
public:
    virtual ~MP_Frame() = default;
    // Keeps the frame's record and puts its picture into its atlas.
    virtual void RegisterInAtlas(const Vorn::Platform::ParticleTexture* record) = 0;
    virtual void BeginDraw() {}
    virtual void EndDraw() {}
    virtual void DrawParticle(const Vorn::Platform::ParticleRecord* particle) = 0;
    virtual void SetBlendMode(bool intensive) = 0;
};
