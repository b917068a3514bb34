#pragma once

#include <string>

namespace Vorn
{

// The particle library's working folder, made on the first call and kept for the run: the
// folder "particles" in the per-user data folder, with "/" separators and a trailing "/";
// empty when there is no per-user folder.
const std::string& ParticleWorkFolder();

} // namespace Vorn
