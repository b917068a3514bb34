/*
 * Gives drawable objects a board to talk to without building one. Tests fill in pictures and file
 * names beforehand; lookups read those, and a path that was not set up gives null or false.
 * Sounds, container changes and arrivals are appended to one list of strings, so a test can check
 * their order across kinds.
 */
#pragma once

#include "framework/graphics/MemoryImage.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/base/ObjectHost.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// Pictures by path, sounds and files on disk a test sets; what objects tell their board.
class FakeObjectHost : public Vorn::ObjectHost
{
public:
    std::map<std::string, std::unique_ptr<Vorn::MemoryImage>> pictures;
    std::set<std::string> filesOnDisk;
    std::vector<std::string> events;
    std::vector<std::unique_ptr<Vorn::CDrawableObject>> added;

    // A picture whose alpha at (x, y) is alpha(x, y).
    Vorn::MemoryImage& Picture(const std::string& path, int width, int height,
                               const std::function<uint32_t(int, int)>& alpha = {})
    {
        // Without an alpha function the picture stays fully opaque grey.
        std::vector<uint32_t> pixels(static_cast<size_t>(width * height), 0xFF808080);
        if (alpha)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[static_cast<size_t>(y * width + x)] = alpha(x, y) << 24 | 0x808080;
        auto& picture = pictures[path];
        // Setting a path again destroys its earlier picture, so references and pointers to that
        // one end here.
        picture = std::make_unique<Vorn::MemoryImage>();
        picture->ReplacePixels(pixels.data(), width, height, false);
        return *picture;
    }

    Vorn::Image* GetImage(const std::string& path, bool) override
    {
        const auto found = pictures.find(path);
        return found == pictures.end() ? nullptr : found->second.get();
    }
    void PlaySound(const std::string& path) override { events.push_back("sound " + path); }
    bool FileOnDisk(const std::string& path) override { return filesOnDisk.count(path) != 0; }
    bool WireframeKeyHeld() override { return false; }
    // The host owns the object from here on.
    void AddObject(Vorn::CDrawableObject* object) override { added.emplace_back(object); }
    void OnContainerOpened(const std::string& name) override { events.push_back("opened " + name); }
    void OnContainerClosed(const std::string& name) override { events.push_back("closed " + name); }
    void OnCollectedObjectArrived(const std::string& name) override
    {
        events.push_back("arrived " + name);
    }
};

} // namespace VornTest
