#pragma once

#include "game/effects/MeshGrid.h"

#include <memory>

namespace Vorn
{

class Graphics;
class Image;

// A picture drawn through a grid of vertices that can move one by one.
class MeshEffect
{
public:
    MeshEffect(int columns, int rows);
    virtual ~MeshEffect();

    virtual void Update(float step) = 0;
    virtual void Draw(Graphics& graphics, bool wireframe) = 0;

    const MeshGrid& Grid() const { return *grid; }

protected:
    Image* image = nullptr; // not owned
    std::unique_ptr<MeshGrid> grid;
    int columns;
    int rows;
};

} // namespace Vorn
