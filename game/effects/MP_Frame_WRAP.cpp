/*
 * Turns particles into textured triangles on gParticleGraphics. The atlas image, blend flag and
 * vertex buffer are shared by all frames, so BeginDraw on one frame prepares drawing for its whole
 * list, and two lists cannot be drawn interleaved.
 */
#include "game/effects/MP_Frame_WRAP.h"

#include "framework/graphics/Graphics.h"
#include "game/effects/MP_FrameList.h"
#include "game/effects/MP_Manager.h"
#include "game/services/GameGlobals.h"
#include "platform/particles/ParticleLibrary.h"

namespace
{

// The wrapper's process-wide drawing state.
Vorn::Image* gCurrentAtlasImage = nullptr;
// True lets the next SetBlendMode through, which then clears it; later calls do nothing until
// BeginDraw or EndDraw sets it again.
bool gBlendModePending = true;
Vorn::TexturedVertex gParticleVertices[6] = {};

} // namespace

MP_Frame_WRAP::MP_Frame_WRAP(MP_FrameList* frameList) : list(frameList) {}

void MP_Frame_WRAP::RegisterInAtlas(const Vorn::Platform::ParticleTexture* texture)
{
    // Only the pointer is kept, so the library's record must live as long as the frame draws. The
    // list's atlasIndex must already be set.
    record = texture;
    list->GetManager()->GetAtlas(list->atlasIndex, texture);
}

void MP_Frame_WRAP::BeginDraw()
{
    gCurrentAtlasImage = list->GetManager()->GetAtlasImage(list->atlasIndex);
    gBlendModePending = true;
}

void MP_Frame_WRAP::EndDraw()
{
    gBlendModePending = true;
}

void MP_Frame_WRAP::SetBlendMode(bool intensive)
{
    if (!gBlendModePending || !Vorn::gParticleGraphics)
        return;
    gBlendModePending = false;
    Vorn::gParticleGraphics->SetBlendMode(intensive ? Vorn::BlendMode::Additive
                                                    : Vorn::BlendMode::Normal);
}

void MP_Frame_WRAP::DrawParticle(const Vorn::Platform::ParticleRecord* particle)
{
    if (!particle || !record || !gCurrentAtlasImage || !Vorn::gParticleGraphics)
        return;
    Vorn::Platform::ParticleCorners corners;
    list->GetManager()->Library().Magic_GetParticleRectangle(particle, record, &corners);
    // Pairs a particle corner with its texture coordinates. Corners are numbered clockwise from
    // the top left, so 1 and 3 are the ends of the diagonal that both triangles share.
    struct Corner
    {
        int index;
        float u, v;
    };
    // Top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
    const Corner order[6] = {{0, record->left, record->top},     {1, record->right, record->top},
                             {3, record->left, record->bottom},  {1, record->right, record->top},
                             {2, record->right, record->bottom}, {3, record->left, record->bottom}};
    for (int i = 0; i < 6; ++i)
        gParticleVertices[i] =
            Vorn::TexturedVertex{corners.x[order[i].index], corners.y[order[i].index], order[i].u,
                                 order[i].v, particle->color};
    Vorn::gParticleGraphics->DrawTexturedTriangles(gCurrentAtlasImage, gParticleVertices, 2);
}
