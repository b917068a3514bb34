/*
 * Creates the effect's vertex grid and keeps its size for derived classes.
 */
#include "game/effects/MeshEffect.h"

namespace Vorn
{

MeshEffect::MeshEffect(int gridColumns, int gridRows)
    : grid(std::make_unique<MeshGrid>(gridColumns, gridRows)), columns(gridColumns), rows(gridRows)
{
}

MeshEffect::~MeshEffect() = default;

} // namespace Vorn
