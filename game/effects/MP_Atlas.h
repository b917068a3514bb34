#pragma once

namespace Vorn::Platform
{
struct ParticleTexture;
}

// One texture atlas of the particle wrapper.
class MP_Atlas
{
public:
    virtual ~MP_Atlas() = default;
    // Copies one frame picture into the atlas; folder is where separate pictures lie.
    virtual void LoadTexture(const Vorn::Platform::ParticleTexture* record, const char* folder) = 0;
};
