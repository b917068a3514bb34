#pragma once

namespace Vorn
{

class DataLint;

// Comic scenes: every phrase names an existing icon and a text that is not empty. Framed comic
// pages: at least one panel; each panel's frame file reads and its pictures and animations
// exist; every bubble's picture and text exist; the over image exists.
void ComicsAreComplete(DataLint& lint);

} // namespace Vorn
