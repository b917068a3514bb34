#pragma once

#include "framework/core/Color.h"
#include "framework/rasterizer/TexturedVertex.h"

#include <cstddef>
#include <vector>

namespace Vorn
{

class Graphics;
class Image;

// A grid of textured vertices over one picture; vertex (column c, row r) is element
// c + r x columns. Needs at least two rows and two columns.
class MeshGrid
{
public:
    // How SetVertex reads its point.
    static constexpr int kFromRest = 0;
    static constexpr int kFromCentre = 2;

    MeshGrid(int columns, int rows);

    // Puts every vertex at its rest position with the picture spanning the grid; a null
    // image changes nothing.
    void SetImage(Image* image);
    // Moves one vertex (0: an offset from its rest position, 2: from the grid's centre,
    // others: the position itself); points outside the grid are ignored.
    void SetVertex(int column, int row, float x, float y, int placement);
    // Two triangles per cell in one call, then with the wireframe each cell's four lines
    // (ends truncated to whole pixels) in the wire colour.
    void Draw(Graphics& graphics, float offsetX, float offsetY, bool wireframe);

    const TexturedVertex& Vertex(int column, int row) const
    {
        return vertices[static_cast<std::size_t>(column + row * columns)];
    }
    int Columns() const { return columns; }
    int Rows() const { return rows; }
    float CellWidth() const { return cellWidth; }
    float CellHeight() const { return cellHeight; }

private:
    std::vector<TexturedVertex> triangles; // rows x columns x 6, refilled by every draw
    std::vector<TexturedVertex> vertices;
    Image* image = nullptr;
    int imageWidth = 0;
    int imageHeight = 0;
    int rows;
    int columns;
    float cellWidth = 0;
    float cellHeight = 0;
    Color wireColor{255, 255, 255, 255};
};

} // namespace Vorn
