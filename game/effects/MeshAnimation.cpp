#include "game/effects/MeshAnimation.h"

#include "game/services/GameGlobals.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

MeshAnimation::MeshAnimation(std::string file, float keySpeed, std::vector<MeshKeyFrame> keys,
                             std::vector<FloatPoint> uvs, int triangles)
    : path(std::move(file)), speed(std::isfinite(keySpeed) ? std::max(0.0f, keySpeed) : 0.0f),
      keyFrames(std::move(keys)), textureCoordinates(std::move(uvs)),
      triangleCount(std::max(0, triangles))
{
    if (keyFrames.empty())
        keyFrames.emplace_back();
    vertices.resize(static_cast<size_t>(triangleCount) * 3, TexturedVertex{0, 0, 0, 0, 0xFFFFFFFF});
    // A triangle's vertices come from its three lines in reverse order.
    for (size_t j = 0; j < static_cast<size_t>(triangleCount); ++j)
        for (size_t k = 0; k < 3; ++k)
        {
            const size_t line = 3 * j + 2 - k;
            if (line < textureCoordinates.size())
            {
                vertices[3 * j + k].u = textureCoordinates[line].x;
                vertices[3 * j + k].v = textureCoordinates[line].y;
            }
        }
    UpdateVertices();
}

MeshAnimation::Bracket MeshAnimation::Around() const
{
    const int count = GetKeyFrameCount();
    const int i = std::clamp(static_cast<int>(time), 0, count - 1);
    const float fraction = time - static_cast<float>(i);
    // Before key frame 0 there is nothing on the first pass, the last key frame after it.
    int p = i - 1;
    if (p < 0)
        p = firstPass ? i : count - 1;
    return {static_cast<size_t>(p), static_cast<size_t>(i), fraction};
}

template <typename Read> float MeshAnimation::Interpolate(Read read) const
{
    const Bracket at = Around();
    const float from = read(keyFrames[at.from]);
    return from + (read(keyFrames[at.to]) - from) * at.fraction;
}

void MeshAnimation::Advance()
{
    const auto count = static_cast<float>(GetKeyFrameCount());
    time += speed * gUpdateStep;
    if (looping)
    {
        if (time >= count)
            firstPass = false;
        time = time >= count ? std::fmod(time, count) : time;
    }
    else
        time = std::min(time, count - 1);
    UpdateVertices();
}

bool MeshAnimation::IsFinished() const
{
    return !looping && time == static_cast<float>(GetKeyFrameCount() - 1);
}

void MeshAnimation::JumpToEnd()
{
    time = static_cast<float>(GetKeyFrameCount() - 1);
}

void MeshAnimation::SetOrigin(float x, float y)
{
    originX = x;
    originY = y;
    UpdateVertices();
}

FloatPoint MeshAnimation::GetPositionOffset() const
{
    return {Interpolate([](const MeshKeyFrame& k) { return k.x; }),
            Interpolate([](const MeshKeyFrame& k) { return k.y; })};
}

FloatPoint MeshAnimation::GetScale() const
{
    return {Interpolate([](const MeshKeyFrame& k) { return k.scaleX; }),
            Interpolate([](const MeshKeyFrame& k) { return k.scaleY; })};
}

float MeshAnimation::GetAlpha() const
{
    return Interpolate([](const MeshKeyFrame& k) { return k.alpha; });
}

float MeshAnimation::GetAngle() const
{
    const Bracket at = Around();
    const float from = keyFrames[at.from].angle;
    // The shorter way round.
    float d = std::fmod(keyFrames[at.to].angle - from, 360.0f);
    if (d < 0)
        d += 360;
    const float e = 360 - d;
    const float step = std::fabs(e) < std::fabs(d) ? -e : d;
    return from + step * at.fraction;
}

void MeshAnimation::SetColor(const Color& newColor)
{
    if (newColor == color)
        return;
    color = newColor;
    const uint32_t packed = color.ToInt();
    for (TexturedVertex& vertex : vertices)
        vertex.color = packed;
}

void MeshAnimation::UpdateVertices()
{
    for (size_t j = 0; j < static_cast<size_t>(triangleCount); ++j)
        for (size_t k = 0; k < 3; ++k)
        {
            const size_t line = 3 * j + 2 - k;
            auto offset = [&](auto member)
            {
                return Interpolate(
                    [&](const MeshKeyFrame& key) {
                        return line < key.vertexOffsets.size() ? key.vertexOffsets[line].*member
                                                               : 0.0f;
                    });
            };
            vertices[3 * j + k].x = originX + offset(&FloatPoint::x) * gScreenWidth;
            vertices[3 * j + k].y = originY + offset(&FloatPoint::y) * gScreenHeight;
        }
}

} // namespace Vorn
