/*
 * Stretches a picture over a flat array of vertices and draws it as triangles. SetImage comes
 * first: it sets the cell sizes, lays the vertices out at rest and gives them their texture
 * coordinates, and until then Draw does nothing. SetVertex changes a vertex's position but not its
 * u and v, so the picture bends with the grid. Draw builds its triangle list from the current
 * vertices, and a later SetImage puts moved vertices back at rest.
 */
#include "game/effects/MeshGrid.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <algorithm>

namespace Vorn
{

// Negative sizes count as 0 for the arrays only; rows and columns keep the given values, which the
// range checks in the other methods then reject. The triangle array is larger than a draw needs: 3
// rows by 4 columns reserve 72 corners, and the 6 cells use 36.
MeshGrid::MeshGrid(int gridColumns, int gridRows)
    : triangles(static_cast<size_t>(std::max(gridRows, 0) * std::max(gridColumns, 0) * 6)),
      vertices(static_cast<size_t>(std::max(gridRows, 0) * std::max(gridColumns, 0)),
               TexturedVertex{0, 0, 0, 0, 0}),
      rows(gridRows), columns(gridColumns)
{
}

void MeshGrid::SetImage(Image* newImage)
{
    if (!newImage || columns < 2 || rows < 2)
        return;
    image = newImage;
    imageWidth = newImage->Width();
    imageHeight = newImage->Height();
    // There is one cell fewer than there are vertices: 100 pixels over 5 columns make 4 cells of
    // 25, so u runs 0, 0.25, 0.5, 0.75, 1. The check above also keeps this from dividing by zero.
    cellWidth = static_cast<float>(imageWidth) / static_cast<float>(columns - 1);
    cellHeight = static_cast<float>(imageHeight) / static_cast<float>(rows - 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            TexturedVertex& vertex = vertices[static_cast<size_t>(c + r * columns)];
            vertex.x = static_cast<float>(c) * cellWidth;
            vertex.y = static_cast<float>(r) * cellHeight;
            // A picture of zero width would give 0 / 0 here.
            vertex.u = imageWidth ? vertex.x / static_cast<float>(imageWidth) : 0;
            vertex.v = imageHeight ? vertex.y / static_cast<float>(imageHeight) : 0;
        }
}

void MeshGrid::SetVertex(int column, int row, float x, float y, int placement)
{
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return;
    TexturedVertex& vertex = vertices[static_cast<size_t>(column + row * columns)];
    if (placement == kFromRest)
    {
        vertex.x = x + cellWidth * static_cast<float>(column);
        vertex.y = y + cellHeight * static_cast<float>(row);
    }
    else if (placement == kFromCentre)
    {
        // Half the span of the cells is the centre: with 5 columns of 25 pixel cells, x = -10
        // lands at 40.
        vertex.x = x + static_cast<float>(columns - 1) * cellWidth * 0.5f;
        vertex.y = y + static_cast<float>(rows - 1) * cellHeight * 0.5f;
    }
    else
    {
        vertex.x = x;
        vertex.y = y;
    }
}

void MeshGrid::Draw(Graphics& graphics, float offsetX, float offsetY, bool wireframe)
{
    if (!image || columns < 2 || rows < 2)
        return;
    size_t next = 0;
    auto put = [&](const TexturedVertex& corner)
    {
        // The offset goes into the copy, so the stored vertices don't drift from one draw to the
        // next.
        triangles[next++] =
            TexturedVertex{corner.x + offsetX, corner.y + offsetY, corner.u, corner.v, 0xFFFFFFFF};
    };
    for (int i = 0; i < rows - 1; ++i)
        for (int j = 0; j < columns - 1; ++j)
        {
            const TexturedVertex& a = Vertex(j, i);
            const TexturedVertex& b = Vertex(j + 1, i);
            const TexturedVertex& c = Vertex(j, i + 1);
            const TexturedVertex& d = Vertex(j + 1, i + 1);
            // Both triangles share the diagonal from b to c, which leaves no gap inside a bent
            // cell.
            put(a), put(b), put(c);
            put(c), put(b), put(d);
        }
    // The last argument counts triangles, not corners, and equals next / 3.
    graphics.DrawTexturedTriangles(image, triangles.data(), 2 * (rows - 1) * (columns - 1));
    if (!wireframe)
        return;
    graphics.SetDrawColor(wireColor);
    auto line = [&](const TexturedVertex& from, const TexturedVertex& to)
    {
        graphics.DrawLineSegment(
            static_cast<int32_t>(from.x + offsetX), static_cast<int32_t>(from.y + offsetY),
            static_cast<int32_t>(to.x + offsetX), static_cast<int32_t>(to.y + offsetY));
    };
    for (int i = 0; i < rows - 1; ++i)
        for (int j = 0; j < columns - 1; ++j)
        {
            line(Vertex(j, i), Vertex(j + 1, i));
            line(Vertex(j, i), Vertex(j, i + 1));
            line(Vertex(j + 1, i), Vertex(j + 1, i + 1));
            line(Vertex(j, i + 1), Vertex(j + 1, i + 1));
        }
}

} // namespace Vorn
