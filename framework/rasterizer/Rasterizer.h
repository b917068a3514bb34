#pragma once

namespace Vorn
{

// Fills the table of span fillers; called once at start, before anything is drawn.
void InitRasterizerTable();

} // namespace Vorn
