#pragma once

#include <string>

namespace Vorn
{

// The particle library's working folder, made on the first call and kept for the run: the
// folder "particles" in the per-user data folder, with "/" separators and a trailing "/";
// empty when there is no per-user folder or when it cannot be made (said in one line).
const std::string& ParticleWorkFolder();

// The folder "particles" made in the folder base, as above (a link or anything else than a
// real folder in its place is refused); empty for an empty base, or, with one line saying what
// could not be made and what the effects do without it, when it cannot be made.
std::string MakeParticleWorkFolder(const std::string& base);

} // namespace Vorn
