#pragma once

#include "game/effects/MP_Frame.h"

class MP_FrameList;

// A frame drawn through the framework's drawing context (gParticleGraphics): two textured
// triangles per particle from the frame list's atlas.
class MP_Frame_WRAP : public MP_Frame
{
public:
    explicit MP_Frame_WRAP(MP_FrameList* list);

    void RegisterInAtlas(const Vorn::Platform::ParticleTexture* record) override;
    void BeginDraw() override;
    void EndDraw() override;
    void DrawParticle(const Vorn::Platform::ParticleRecord* particle) override;
    void SetBlendMode(bool intensive) override;

    const Vorn::Platform::ParticleTexture* GetRecord() const { return record; }

private:
    MP_FrameList* list;
    const Vorn::Platform::ParticleTexture* record = nullptr;
};
