/*
 * Answers requests for pictures, sounds and fonts from containers that a test fills beforehand,
 * and records the requests in other containers that the test reads afterwards. Handed-out images
 * refer to their entry in the picture map, and fonts refer to the host itself. Both count
 * themselves in when built and out when destroyed, so a test can tell what is still held. The host
 * must therefore outlive the images and fonts it has handed out.
 */
#pragma once

#include "framework/resources/ImageLib.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceImageOptions.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

// A host over plain memory: pictures and sounds are known by path, and everything the
// manager asks is written down.
class FakeResourceHost : public ResourceHost
{
public:
    struct Picture
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;
        ResourceImageOptions options;
        int optionsApplied = 0;
        int holders = 0;
    };

    class Image : public ResourceImage
    {
    public:
        // The reference points into the host's std::map, whose entries stay put when other
        // pictures are added. Erasing the entry while an image is held would leave the reference
        // dangling.
        explicit Image(Picture& picture) : picture(picture) { ++picture.holders; }
        ~Image() override { --picture.holders; }
        int32_t Width() const override { return picture.width; }
        int32_t Height() const override { return picture.height; }
        uint32_t* ArgbPixels() override { return picture.pixels.data(); }
        void PixelsChanged() override {}
        void ApplyOptions(const ResourceImageOptions& options) override
        {
            picture.options = options;
            ++picture.optionsApplied;
        }

        Picture& picture;
    };

    struct FontCall
    {
        std::string kind;
        std::string path;
    };

    class Font : public ResourceFont
    {
    public:
        Font(FakeResourceHost& host, std::string name, bool loaded)
            : host(host), name(std::move(name)), loaded(loaded)
        {
            ++host.liveFonts;
        }
        ~Font() override { --host.liveFonts; }
        bool IsLoaded() const override { return loaded; }
        // The copy goes through the constructor, so it counts in liveFonts as well. Tags and the
        // built mark are not carried over: a clone starts with neither.
        std::unique_ptr<ResourceFont> Clone() const override
        {
            return std::make_unique<Font>(host, "clone of " + name, loaded);
        }
        void AddLayerTag(const std::string& tag) override { tags.push_back(tag); }
        void BuildActiveLayers() override { built = true; }

        FakeResourceHost& host;
        std::string name;
        bool loaded;
        std::vector<std::string> tags;
        bool built = false;
    };

    // Pictures by path (the variant is part of the key); the alpha colour seen by each load.
    std::map<std::string, Picture> pictures;
    std::set<std::pair<std::string, std::string>> loadedPictures;
    std::vector<uint32_t> alphaColorsSeen;
    bool accelerated = false;

    std::set<std::string> soundFiles;
    std::set<int> freeIds = {3, 4};
    std::map<int, std::string> sounds;
    std::map<int, double> volumes;
    std::map<int, int> pans;

    std::set<std::string> fontFiles;
    std::set<std::string> fontImages;
    std::vector<std::string> systemFonts;
    int liveFonts = 0;

    // Adding a path again refills the same entry, so images already handed out see the new size
    // and pixels, while holders and the applied options stay as they were.
    void AddPicture(const std::string& path, int32_t width, int32_t height, uint32_t pixel)
    {
        Picture& picture = pictures[path];
        picture.width = width;
        picture.height = height;
        picture.pixels.assign(size_t(width) * size_t(height), pixel);
    }

    bool Is3DAccelerated() override { return accelerated; }

    // The picture is found by path alone; the variant matters just for isNew, which is true the
    // first time a path and variant pair is asked for. A failed lookup still records the alpha
    // colour but leaves isNew untouched.
    std::unique_ptr<ResourceImage> GetSharedImage(const std::string& path,
                                                  const std::string& variant, bool& isNew) override
    {
        alphaColorsSeen.push_back(ImageLib::gAlphaColor);
        auto found = pictures.find(path);
        if (found == pictures.end())
            return nullptr;
        isNew = loadedPictures.insert({path, variant}).second;
        return std::make_unique<Image>(found->second);
    }

    // Gives the lowest free id without reserving it: asking twice before a successful LoadSound
    // gives the same id, 3 at the start.
    int GetFreeSoundId() override { return freeIds.empty() ? -1 : *freeIds.begin(); }
    // An unknown path fails before anything changes, so the id stays free.
    bool LoadSound(int id, const std::string& path) override
    {
        if (!soundFiles.count(path))
            return false;
        freeIds.erase(id);
        sounds[id] = path;
        return true;
    }
    void SetSoundBaseVolume(int id, double volume) override { volumes[id] = volume; }
    void SetSoundBasePan(int id, int pan) override { pans[id] = pan; }
    // Volume and pan stay recorded after the release, so a test can still read them.
    void ReleaseSound(int id) override
    {
        sounds.erase(id);
        freeIds.insert(id);
    }

    std::unique_ptr<ResourceFont> MakeSystemFont(const std::string& face, int size, bool bold,
                                                 bool italic, bool underline, bool shadow) override
    {
        // The record reads like "Face 12 bold shadow", with unset styles left out.
        systemFonts.push_back(face + " " + std::to_string(size) + (bold ? " bold" : "") +
                              (italic ? " italic" : "") + (underline ? " underline" : "") +
                              (shadow ? " shadow" : ""));
        return std::make_unique<Font>(*this, face, true);
    }
    std::unique_ptr<ResourceFont> MakeImageFont(const std::string& imagePath,
                                                const std::string& textPath) override
    {
        // A missing picture gives no font at all, whereas a missing text file gives a font that
        // reports itself as not loaded.
        if (!fontImages.count(imagePath))
            return nullptr;
        return std::make_unique<Font>(*this, imagePath + "+" + textPath, fontFiles.count(textPath));
    }
    std::unique_ptr<ResourceFont> LoadImageFont(const std::string& descriptorPath) override
    {
        return std::make_unique<Font>(*this, descriptorPath, fontFiles.count(descriptorPath));
    }
};

} // namespace Vorn
