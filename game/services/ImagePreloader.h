#pragma once

#include <functional>
#include <string>

namespace Vorn
{

// Walks a picture folder of the data tree the way the game's preload does: every entry that
// is not hidden, folders depth first in name order, and every file whose name holds ".jpg"
// or ".png" handed on as folder + "/" + its name without extension. Each folder is entered
// once, however many links lead to it; a tree of more entries than the walk takes is walked
// that far and said so in one line.
class ImagePreloader
{
public:
    using Visit = std::function<void(const std::string& path)>;
    // True once the walk should end early.
    using Stopped = std::function<bool()>;

    static void Walk(const std::string& folder, const Visit& visit, const Stopped& stopped = {});
};

} // namespace Vorn
