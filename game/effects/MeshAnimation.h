#pragma once

#include "framework/core/Color.h"
#include "framework/rasterizer/TexturedVertex.h"
#include "game/effects/MeshAnimationData.h"
#include "game/effects/MeshKeyFrame.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

// A key-frame animation of a board object: a position offset, scale, angle and alpha that
// follow the key frames over time, and optionally a mesh of textured triangles in screen
// coordinates around an origin. Time is a key-frame index plus a fraction; it stays within
// the key frames.
class MeshAnimation
{
public:
    // At least one key frame; uvs and every key frame's offsets hold 3 x triangles points
    // (file order). A negative speed counts as 0.
    MeshAnimation(std::string path, float speed, std::vector<MeshKeyFrame> keyFrames,
                  std::vector<FloatPoint> textureCoordinates, int triangles);
    // Plays what another animation of the same file plays, from the start.
    explicit MeshAnimation(std::shared_ptr<const MeshAnimationData> data);

    // One 10 ms update: time moves on by speed / 100 key frames, wrapping when looping, else
    // stopping at the last key frame.
    void Advance();
    bool IsFinished() const;
    void JumpToEnd();
    void SetLoop(bool loop) { looping = loop; }
    bool IsLooping() const { return looping; }
    void SetOrigin(float x, float y);

    // Interpolated values at the current time.
    FloatPoint GetPositionOffset() const;
    FloatPoint GetScale() const;
    float GetAlpha() const;
    float GetAngle() const;

    bool HasTriangles() const { return data->triangleCount > 0; }
    int GetTriangleCount() const { return data->triangleCount; }
    const TexturedVertex* GetVertices() const { return vertices.data(); }
    // Writes the colour into every vertex (nothing when it is the current one).
    void SetColor(const Color& color);
    const Color& GetColor() const { return color; }

    const std::string& GetPath() const { return data->path; }
    float GetTime() const { return time; }
    int GetKeyFrameCount() const { return static_cast<int>(data->keyFrames.size()); }
    // The file's contents, for other animations of it.
    const std::shared_ptr<const MeshAnimationData>& GetData() const { return data; }

private:
    // The key frames the current time lies between: from the earlier to the later one.
    struct Bracket
    {
        size_t from;
        size_t to;
        float fraction;
    };
    Bracket Around() const;
    // The value at the current time of one key-frame quantity.
    template <typename Read> float Interpolate(Read read) const;
    void UpdateVertices();

    std::shared_ptr<const MeshAnimationData> data;
    std::vector<TexturedVertex> vertices; // 3 per triangle
    float time = 0;
    bool firstPass = true;
    bool looping = true;
    Color color{255, 255, 255, 255};
    float originX = 0;
    float originY = 0;
};

} // namespace Vorn
