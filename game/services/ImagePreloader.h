#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace Vorn
{

// Walks a picture folder of the data tree the way the game's preload does: every entry that
// is not hidden, folders depth first in name order, and every file whose name holds ".jpg"
// or ".png" handed on as folder + "/" + its name without extension.
class ImagePreloader
{
public:
    using Visit = std::function<void(const std::string& path)>;

    // stop, when given, ends the walk early once set.
    static void Walk(const std::string& folder, const Visit& visit,
                     const std::atomic<bool>* stop = nullptr);
};

} // namespace Vorn
