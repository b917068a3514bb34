#pragma once

#include <string>

namespace Vorn
{

// The particle library's working folder, made on the first call and kept for the run: the
// folder "particles" in the per-user data folder, with "/" separators and a trailing "/";
// empty when there is no per-user folder or when a link or anything else than a real folder
// stands in its place (said in one line).
const std::string& ParticleWorkFolder();

} // namespace Vorn
