#pragma once

#include <istream>
#include <memory>
#include <string>

namespace Vorn
{

class MeshAnimation;

// Reader of ".anm" animation files (8-bit text, one value group per line): the key-frame
// count less one, the speed in key frames per second, a line per key frame ("x y angle
// scale-x scale-y alpha", from one word up), then optionally the triangle count, 3 texture
// coordinates per triangle and, per key frame, 3 vertex offsets per triangle.
namespace AnimationFile
{

// The most key frames and triangles a file may have, each and together: every key frame holds
// three vertex offsets per triangle (100,000 key-frame triangles are 2.4 MB).
constexpr int kMaxKeyFrames = 10000;
constexpr int kMaxTriangles = 10000;
constexpr long kMaxKeyFrameTriangles = 100000;

// Reads the file from the data folder (never the archive). A file that cannot be read, has
// no key frames or counts out of range gives null; then problem (when given) says why and
// the reason is written to the debug output.
std::unique_ptr<MeshAnimation> Load(const std::string& path, std::string* problem = nullptr);
std::unique_ptr<MeshAnimation> Read(std::istream& in, const std::string& path,
                                    std::string* problem = nullptr);

} // namespace AnimationFile

} // namespace Vorn
