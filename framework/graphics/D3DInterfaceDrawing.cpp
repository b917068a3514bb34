// The drawing operations of D3DInterface: image blits piece by piece, triangles, lines,
// rectangles and polygons, with clipping where the geometry may leave the clip rectangle.
#include "framework/graphics/D3DInterface.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextureGrid.h"
#include "framework/rasterizer/TexturedVertex.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vorn
{

namespace
{

// Blits put pixel centres on texel centres: a quad starts half a pixel before its first
// pixel.
constexpr float kHalfPixel = 0.5f;
// A full batch is 300 vertices.
constexpr int kTrianglesPerBatch = 100;

ScreenVertex Vertex(float x, float y, uint32_t color, float u, float v)
{
    return ScreenVertex{x, y, color, u, v};
}

// The right and bottom edges are outside: a clip at x 10 with width 5 takes 10 up to, but not
// including, 15.
bool Inside(const Rect& clip, float x, float y)
{
    return x >= float(clip.x) && x < float(clip.x + clip.width) && y >= float(clip.y) &&
           y < float(clip.y + clip.height);
}

// Any mode other than Normal is drawn as additive.
Platform::Blend3D DeviceBlend(BlendMode mode)
{
    return mode == BlendMode::Normal ? Platform::Blend3D::Normal : Platform::Blend3D::Additive;
}

} // namespace

// Turns each kind of primitive into a plain list of triangle indices, so the device needs a single
// call for all three. The call is entered in frameCalls before it is drawn, which lets
// PresentFrame recognise a frame that repeats the last one. Blend mode and filter come from the
// members, so callers set them first.
void D3DInterface::DrawPrimitive(Primitive kind, Platform::Texture3D* texture,
                                 const ScreenVertex* vertices, int count, const char* step)
{
    if (count < 3)
        return;
    // A member rather than a local, so its storage is reused from call to call.
    indexScratch.clear();
    switch (kind)
    {
    case Primitive::Strip:
        // Four vertices give 0,1,2 and 1,2,3, the two halves of a quad.
        for (int32_t i = 0; i + 2 < count; ++i)
            indexScratch.insert(indexScratch.end(), {i, i + 1, i + 2});
        break;
    case Primitive::Fan:
        // Five vertices give 0,1,2, then 0,2,3, then 0,3,4. Since all triangles share vertex 0,
        // the outline should be convex.
        for (int32_t i = 1; i + 1 < count; ++i)
            indexScratch.insert(indexScratch.end(), {0, i, i + 1});
        break;
    case Primitive::List:
        // Vertices left over from an incomplete triangle are dropped: 8 vertices give 6 indices.
        for (int32_t i = 0; i < count - count % 3; ++i)
            indexScratch.push_back(i);
        break;
    }
    // Whatever is passed to the device below has to be recorded here too, or two frames that
    // differ in it would pass for the same one. The texture is recorded by its pointer.
    frameCalls.AddValue(texture);
    frameCalls.AddValue(filterLinear);
    frameCalls.AddValue(blendMode);
    frameCalls.Add(vertices, sizeof(ScreenVertex) * size_t(count));
    frameCalls.Add(indexScratch.data(), sizeof(int32_t) * indexScratch.size());
    CheckResult(step,
                device->DrawTriangles(texture, filterLinear, DeviceBlend(blendMode), vertices,
                                      count, indexScratch.data(), int32_t(indexScratch.size())));
}

// Walks the source rectangle piece by piece, row by row: visit(texture, dx, dy, w, h,
// texture rectangle) for each covered part, (dx, dy) being its offset in the source.
template <class Visit> void ForEachPiece(const TextureGrid& grid, const Rect& source, Visit visit)
{
    const int32_t right = source.x + source.width;
    const int32_t bottom = source.y + source.height;
    for (int32_t sy = source.y; sy < bottom;)
    {
        int32_t rowHeight = 0;
        for (int32_t sx = source.x; sx < right;)
        {
            // w and h go in as all that is left of the source and come back cut to the piece that
            // holds (sx, sy). With pieces 256 wide, a source from x 200 with width 100 is visited
            // as parts of 56 and 44.
            int32_t w = right - sx;
            int32_t h = bottom - sy;
            std::array<float, 4> uv;
            Platform::Texture3D* texture = grid.GetPiece(sx, sy, w, h, uv[0], uv[1], uv[2], uv[3]);
            // Outside the image: nothing more to draw.
            if (w <= 0 || h <= 0)
                return;
            visit(texture, float(sx - source.x), float(sy - source.y), float(w), float(h), uv);
            sx += w;
            // The parts of one row share their height, so the last one seen tells how far down the
            // next row starts.
            rowHeight = h;
        }
        sy += rowHeight;
    }
}

// Draws the source unscaled, one quad for each texture piece it touches. The image must have
// passed PrepareImage, as textureRecord is used without a check.
void D3DInterface::DrawPieces(MemoryImage* image, float x, float y, const Rect& source,
                              uint32_t color)
{
    ForEachPiece(
        *image->textureRecord, source,
        [&](Platform::Texture3D* texture, float dx, float dy, float w, float h,
            const std::array<float, 4>& uv)
        {
            // With x 10 and a piece 32 wide the quad runs from 9.5 to 41.5, which covers the
            // centres of pixels 10 to 41.
            const float left = x + dx - kHalfPixel;
            const float top = y + dy - kHalfPixel;
            // Strip order: the two left corners, then the two right ones, so that the triangles
            // 0,1,2 and 1,2,3 fill the quad.
            const std::array<ScreenVertex, 4> quad = {
                Vertex(left, top, color, uv[0], uv[1]), Vertex(left, top + h, color, uv[0], uv[3]),
                Vertex(left + w, top, color, uv[2], uv[1]),
                Vertex(left + w, top + h, color, uv[2], uv[3])};
            DrawPrimitive(Primitive::Strip, texture, quad.data(), 4, "DrawPrimitive (Tri) 1");
        });
}

// Sends the corners of each piece through the matrix and clips just those quads that have a corner
// outside the clip rectangle. Neighbouring pieces share the same local edge, so they still meet
// after a turn or a stretch.
void D3DInterface::DrawPiecesTransformed(MemoryImage* image, const Rect* clip, uint32_t color,
                                         const Rect& source, const AffineMatrix& matrix, float tx,
                                         float ty, bool centred)
{
    // Centred moves the origin of the matrix to the middle of the source: a width of 64 then spans
    // -32 to 32 instead of 0 to 64.
    const float lx0 = centred ? -float(source.width) * 0.5f : 0.0f;
    const float ly0 = centred ? -float(source.height) * 0.5f : 0.0f;
    ForEachPiece(*image->textureRecord, source,
                 [&](Platform::Texture3D* texture, float dx, float dy, float w, float h,
                     const std::array<float, 4>& uv)
                 {
                     const float lx = lx0 + dx;
                     const float ly = ly0 + dy;
                     const float corners[4][4] = {{lx, ly, uv[0], uv[1]},
                                                  {lx, ly + h, uv[0], uv[3]},
                                                  {lx + w, ly, uv[2], uv[1]},
                                                  {lx + w, ly + h, uv[2], uv[3]}};
                     std::array<ScreenVertex, 4> quad;
                     bool crosses = false;
                     for (size_t k = 0; k < 4; ++k)
                     {
                         const Vector2 p = matrix.TransformPoint(corners[k][0], corners[k][1]);
                         // tx and ty are added after the matrix, so they are not turned or scaled
                         // by it; the half pixel comes off last, in screen units.
                         quad[k] = Vertex(p.x + tx - kHalfPixel, p.y + ty - kHalfPixel, color,
                                          corners[k][2], corners[k][3]);
                         // The clip rectangle is convex, so four corners inside it mean that the
                         // whole quad is. The test sees the shifted corners: a picture flush with
                         // a clip at x 0 has its left corners at -0.5 and goes through the
                         // clipper. Without a clip this stays false, so the clip pointer is not
                         // followed below.
                         crosses = crosses || (clip && !Inside(*clip, quad[k].x, quad[k].y));
                     }
                     if (!crosses)
                     {
                         DrawPrimitive(Primitive::Strip, texture, quad.data(), 4,
                                       "DrawPrimitive (Tri) 3");
                         return;
                     }
                     // The last two corners change places because the clipper needs them in order
                     // round the outline; strip order would give a polygon that crosses itself.
                     ScreenVertexList polygon = {quad[0], quad[1], quad[3], quad[2]};
                     DrawClippedPolygon(*clip, polygon, texture);
                 });
}

void D3DInterface::DrawClippedPolygon(const Rect& clip, ScreenVertexList& polygon,
                                      Platform::Texture3D* texture)
{
    // Changes the polygon in place. A polygon wholly outside can come back with fewer than three
    // points, and then nothing is drawn.
    PolygonClipper::ClipToRect(clip, polygon);
    if (polygon.size() >= 3)
        DrawPrimitive(Primitive::Fan, texture, polygon.data(), int(polygon.size()),
                      "DrawPrimitive (Tri) 2");
}

void D3DInterface::BlitAt(MemoryImage* image, float x, float y, const Rect& source,
                          const Color& color, BlendMode mode, bool linear)
{
    // The order matters: BeginScene resets blend mode and filter when it opens a scene, so both
    // are set after it, and PrepareImage makes sure of the texture grid that DrawPieces reads.
    if (!BeginScene() || !PrepareImage(image))
        return;
    SetBlendMode(mode);
    SetFilter(linear);
    DrawPieces(image, x, y, source, Pack(color));
}

// The shared path of the mirrored, stretched, rotated and float-clipped blits, which differ in the
// matrix, clip and filter they hand over.
void D3DInterface::BlitTransformed(MemoryImage* image, const Rect* clip, const Color& color,
                                   BlendMode mode, const Rect& source, const AffineMatrix& matrix,
                                   bool linear, float tx, float ty, bool centred)
{
    if (!BeginScene() || !PrepareImage(image))
        return;
    SetBlendMode(mode);
    SetFilter(linear);
    DrawPiecesTransformed(image, clip, Pack(color), source, matrix, tx, ty, centred);
}

void D3DInterface::BlitMirrored(MemoryImage* image, float x, float y, const Rect& source,
                                const Color& color, BlendMode mode)
{
    AffineMatrix matrix;
    // The steps act in the order of the calls. With a width of 20 and x 100, the source's left
    // edge goes 0, -20, 20, 120 and its right edge 20, 0, 0, 100, so the mirrored picture covers
    // the same 100 to 120 as the plain one.
    matrix.Translate(-float(source.width), 0.0f);
    matrix.Scale(-1.0f, 1.0f);
    matrix.Translate(x, y);
    BlitTransformed(image, nullptr, color, mode, source, matrix, false, 0.0f, 0.0f, false);
}

void D3DInterface::BlitAtFloatClipped(MemoryImage* image, float x, float y, const Rect& source,
                                      const Rect& clip, const Color& color, BlendMode mode)
{
    AffineMatrix matrix;
    matrix.Translate(x, y);
    // Linear filtering lets a fractional position blend neighbouring texels instead of snapping to
    // one of them.
    BlitTransformed(image, &clip, color, mode, source, matrix, true, 0.0f, 0.0f, false);
}

void D3DInterface::BlitStretched(const Rect& source, const Rect& dest, MemoryImage* image,
                                 const Rect& clip, const Color& color, BlendMode mode, bool fast,
                                 bool mirror)
{
    // Also keeps the two divisions below from dividing by zero.
    if (source.width <= 0 || source.height <= 0)
        return;
    const float sx = float(dest.width) / float(source.width);
    const float sy = float(dest.height) / float(source.height);
    AffineMatrix matrix;
    if (mirror)
    {
        // This shift comes before the scaling and so is in source pixels. For a source 50 wide
        // stretched to 100 at dest.x 10, sx is 2: the left edge goes 0, -50, 100, 110 and the
        // right edge 50, 0, 0, 10.
        matrix.Translate(-float(source.width), 0.0f);
        matrix.Scale(-sx, sy);
    }
    else
    {
        matrix.Scale(sx, sy);
    }
    matrix.Translate(float(dest.x), float(dest.y));
    // A fast stretch is one without linear filtering.
    BlitTransformed(image, &clip, color, mode, source, matrix, !fast, 0.0f, 0.0f, false);
}

void D3DInterface::BlitRotated(MemoryImage* image, float x, float y, const Rect& clip,
                               const Color& color, BlendMode mode, float centerX, float centerY,
                               const Rect& source, double angle)
{
    // Rotation maps texel centres onto pixel centres, as the software rotated blit does:
    // the half pixel is taken off before the turn and put back after it.
    AffineMatrix matrix;
    matrix.Translate(-kHalfPixel, -kHalfPixel);
    // The centre is measured from the source's upper left corner. The point half a pixel past it
    // lands on zero here, so it ends at x + centerX + 0.5 whatever the angle. At angle 0 the
    // shifts cancel to a plain move by x and y.
    matrix.Translate(-centerX, -centerY);
    matrix.RotateRadians(float(angle));
    matrix.Translate(x + centerX + kHalfPixel, y + centerY + kHalfPixel);
    BlitTransformed(image, &clip, color, mode, source, matrix, true, 0.0f, 0.0f, false);
}

void D3DInterface::DrawTexturedTriangles(const TexturedVertex* vertices, int triangleCount,
                                         const Color& color, BlendMode mode, MemoryImage* image,
                                         float tx, float ty, bool linear)
{
    // The arguments are checked first, so a call with nothing to draw opens no scene and makes no
    // textures.
    if (!vertices || triangleCount <= 0 || !BeginScene() || !PrepareImage(image))
        return;
    SetBlendMode(mode);
    SetFilter(linear);
    DrawTriangleList(vertices, triangleCount, Pack(color), image, tx, ty);
}

// Draws triangles whose u and v run over the whole image. An image held in one texture goes out in
// batches; for a larger one each triangle is cut along the piece borders and drawn once for each
// piece it covers.
void D3DInterface::DrawTriangleList(const TexturedVertex* vertices, int triangleCount,
                                    uint32_t color, MemoryImage* image, float tx, float ty)
{
    const TextureGrid* grid = image->textureRecord;
    const auto convert = [&](const TexturedVertex& t)
    {
        // A vertex colour of 0 stands for none and takes the colour of the call. Scaling by maxU
        // and maxV turns u and v into units of pieces, so 1.5 is the middle of the second column.
        // Unlike the blits, these vertices get no half-pixel shift.
        return Vertex(t.x + tx, t.y + ty, t.color != 0 ? t.color : color, t.u * grid->maxU,
                      t.v * grid->maxV);
    };
    // An empty grid has no front piece to take the texture from.
    if (grid->pieces.empty())
        return;
    if (grid->maxU <= 1.0f && grid->maxV <= 1.0f)
    {
        ScreenVertexList batch;
        batch.reserve(3 * kTrianglesPerBatch);
        for (int i = 0; i < triangleCount; ++i)
        {
            for (int k = 0; k < 3; ++k)
                batch.push_back(convert(vertices[3 * i + k]));
            // The second test sends the remainder: 250 triangles go out as 100, 100 and 50.
            if (batch.size() == 3 * kTrianglesPerBatch || i + 1 == triangleCount)
            {
                DrawPrimitive(Primitive::List, grid->pieces.front().texture, batch.data(),
                              int(batch.size()), "DrawPrimitive (TriList)");
                batch.clear();
            }
        }
        return;
    }
    for (int i = 0; i < triangleCount; ++i)
    {
        const std::array<ScreenVertex, 3> triangle = {
            convert(vertices[3 * i]), convert(vertices[3 * i + 1]), convert(vertices[3 * i + 2])};
        const auto [minU, maxU] = std::minmax({triangle[0].u, triangle[1].u, triangle[2].u});
        const auto [minV, maxV] = std::minmax({triangle[0].v, triangle[1].v, triangle[2].v});
        // The pieces the triangle may touch, held to the grid. From u 0.4 to 2.0 these are columns
        // 0 and 1: ceil minus one keeps a triangle that just reaches a border from taking in the
        // column beyond it.
        const int32_t firstColumn = std::max(int32_t(std::floor(minU)), 0);
        const int32_t lastColumn = std::min(int32_t(std::ceil(maxU)) - 1, grid->columns - 1);
        const int32_t firstRow = std::max(int32_t(std::floor(minV)), 0);
        const int32_t lastRow = std::min(int32_t(std::ceil(maxV)) - 1, grid->rows - 1);
        for (int32_t row = firstRow; row <= lastRow; ++row)
            for (int32_t column = firstColumn; column <= lastColumn; ++column)
            {
                // Pieces are stored row by row.
                const TexturePiece& piece = grid->pieces[size_t(row * grid->columns + column)];
                // A fresh copy for each piece, as the shifts and the clipping below change it.
                ScreenVertexList polygon(triangle.begin(), triangle.end());
                for (ScreenVertex& v : polygon)
                {
                    // Makes the coordinates local, so that 0 to 1 spans this piece.
                    v.u -= float(column);
                    v.v -= float(row);
                    if (column == grid->columns - 1)
                        v.u *= float(grid->pieceWidth) / float(piece.width);
                    if (row == grid->rows - 1)
                        v.v *= float(grid->pieceHeight) / float(piece.height);
                }
                // Has to follow the shift and the rescaling, since it keeps the part of the
                // triangle whose u and v lie in this piece.
                PolygonClipper::ClipToUnitSquare(polygon);
                if (polygon.size() >= 3)
                    DrawPrimitive(Primitive::Fan, piece.texture, polygon.data(),
                                  int(polygon.size()), "DrawPrimitive (Tri) 4");
            }
    }
}

void D3DInterface::DrawLine(const Color& color, BlendMode mode, double x1, double y1, double x2,
                            double y2)
{
    if (!BeginScene())
        return;
    SetBlendMode(mode);
    const uint32_t packed = Pack(color);
    // The device's lines include their end pixel, so no short closing segment is needed.
    const std::array<ScreenVertex, 2> path = {Vertex(float(x1), float(y1), packed, 0, 0),
                                              Vertex(float(x2), float(y2), packed, 0, 0)};
    // Lines do not go through DrawPrimitive, so they enter themselves in the frame's record; the
    // colour is recorded as part of the vertices.
    frameCalls.AddValue(blendMode);
    frameCalls.Add(path.data(), sizeof(ScreenVertex) * path.size());
    CheckResult("DrawPrimitive (Line)",
                device->DrawLines(packed, DeviceBlend(blendMode), path.data(), 2));
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, BlendMode mode)
{
    if (!BeginScene())
        return;
    SetBlendMode(mode);
    const uint32_t packed = Pack(color);
    // As for blits: x 10 with width 4 runs from 9.5 to 13.5 and covers pixels 10 to 13.
    const float left = float(rect.x) - kHalfPixel;
    const float top = float(rect.y) - kHalfPixel;
    const float right = left + float(rect.width);
    const float bottom = top + float(rect.height);
    const std::array<ScreenVertex, 4> quad = {
        Vertex(left, top, packed, 0, 0), Vertex(left, bottom, packed, 0, 0),
        Vertex(right, top, packed, 0, 0), Vertex(right, bottom, packed, 0, 0)};
    DrawPrimitive(Primitive::Strip, nullptr, quad.data(), 4, "DrawPrimitive (Rect)");
}

// Fills the outline as a fan around its first point, so it suits convex polygons. The points are
// moved by dx and dy before clipping, which leaves the clip rectangle in screen coordinates.
void D3DInterface::FillPolygon(const Color& color, const PolygonPoint* points, int count,
                               const Rect* clip, BlendMode mode, int dx, int dy)
{
    if (!points || count < 3 || !BeginScene())
        return;
    SetBlendMode(mode);
    const uint32_t packed = Pack(color);
    ScreenVertexList polygon;
    polygon.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        polygon.push_back(
            Vertex(float(points[i].x + dx), float(points[i].y + dy), packed, 0.0f, 0.0f));
    if (clip)
        DrawClippedPolygon(*clip, polygon, nullptr);
    else
        DrawPrimitive(Primitive::Fan, nullptr, polygon.data(), count, "DrawPrimitive (FillPoly)");
}

} // namespace Vorn
