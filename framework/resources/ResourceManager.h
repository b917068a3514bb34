#pragma once

#include "framework/core/Strings.h"
#include "framework/resources/ResourceFont.h"
#include "framework/resources/ResourceImage.h"
#include "framework/resources/ResourceImageOptions.h"
#include "framework/resources/XmlReaderItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{

class ResourceHost;
class XmlReader;

// Named images, sounds and fonts described in XML sections and loaded group by group
// through the application's host. Every parser and loader reports through Fail, so only
// the first error text survives; the getters throw ResourceManagerException.
//
// A description is outside input: its paths must stay inside the data folder, and its
// numbers are checked against the bounds below.
class ResourceManager
{
public:
    // Rows and columns of an image; each cell is at least one pixel.
    static constexpr int32_t kMaxCells = 16384;
    // Frames of an animation, and the delay of any one frame: their product fits the
    // animation's total time.
    static constexpr int32_t kMaxFrames = 32768;
    static constexpr int32_t kMaxFrameDelay = 65535;
    static constexpr int32_t kMaxFontSize = 16384;

    struct BaseRes
    {
        enum Type : int
        {
            ImageType = 0,
            SoundType = 1,
            FontType = 2,
        };

        int type = ImageType;
        std::string id;
        std::string resourceGroup;
        std::string path;
        XmlReaderItem::Attributes attributes;
        // The path was "!program": the program fills the resource itself.
        bool fromProgram = false;

        virtual ~BaseRes() = default;
        // Frees what was loaded and keeps the record.
        virtual void DeleteResource() {}
        virtual bool IsLoaded() const = 0;
    };

    struct ImageRes : BaseRes
    {
        std::unique_ptr<ResourceImage> image;
        std::string alphaImage;
        std::string alphaGrid;
        std::string variant;
        bool noAlpha = false;
        uint32_t alphaColor = 0xFFFFFF;
        ResourceImageOptions options;

        ImageRes() { type = ImageType; }
        void DeleteResource() override { image.reset(); }
        bool IsLoaded() const override { return image != nullptr; }
    };

    struct SoundRes : BaseRes
    {
        ResourceHost* host = nullptr;
        int soundId = -1;
        // Below 0: the sound's base volume is left alone.
        double volume = -1.0;
        int pan = 0;

        explicit SoundRes(ResourceHost* owner) : host(owner) { type = SoundType; }
        ~SoundRes() override;
        void DeleteResource() override;
        bool IsLoaded() const override { return soundId != -1; }
    };

    struct FontRes : BaseRes
    {
        std::unique_ptr<ResourceFont> font;
        std::string imagePath;
        std::string tags;
        bool sysFont = false;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool shadow = false;
        int size = 0;

        FontRes() { type = FontType; }
        void DeleteResource() override { font.reset(); }
        bool IsLoaded() const override { return font != nullptr; }
    };

    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>, StringLessNoCase>;

    // The host outlives the manager.
    explicit ResourceManager(ResourceHost* host);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Parsing: the reader items come from, and the group new records join.
    void SetReader(XmlReader* reader) { xmlReader = reader; }
    void SetCurrentGroup(const std::string& group) { currentGroup = group; }
    // Reads "Image", "Sound", "Font" and "SetDefaults" elements up to the end element of
    // the section; false on the first error.
    virtual bool ParseSection();

    virtual void DeleteGroup(const std::string& group);
    virtual void StartLoadingGroup(const std::string& group);
    // Loads the next resource of the started group; false at its end or on an error.
    virtual bool LoadNextResource();
    // Loads what is not loaded yet of a group; false on the first error.
    virtual bool LoadGroup(const std::string& group);
    bool IsGroupLoaded(const std::string& group) const { return loadedGroups.count(group) > 0; }

    // The loaded resource of an id. With program resources allowed, a "!program" record
    // gives null (or -1).
    virtual ResourceImage* GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    virtual ResourceFont* GetFontThrow(const std::string& id);

    void SetAllowProgramResources(bool allow) { allowProgramResources = allow; }
    void SetRedefinitionAllowed(bool allow) { redefinitionAllowed = allow; }

    // Records the first failure, with the reader's line and file; always false.
    bool Fail(const std::string& text);
    bool HadError() const { return failed; }
    const std::string& GetErrorText() const { return errorText; }

protected:
    virtual bool ParseCommonAttributes(const XmlReaderItem& item, std::unique_ptr<BaseRes>& record,
                                       ResMap& map);
    virtual bool ParseSoundElement(const XmlReaderItem& item);
    virtual bool ParseImageElement(const XmlReaderItem& item);
    virtual bool ParseFontElement(const XmlReaderItem& item);
    virtual bool ParseSetDefaults(const XmlReaderItem& item);
    virtual void DeleteFromMap(ResMap& map, const std::string& group);
    virtual bool LoadImageRes(ImageRes& res);
    virtual bool LoadFontRes(FontRes& res);
    virtual bool LoadSoundRes(SoundRes& res);
    // Called after each resource a group loads.
    virtual void ResourceLoaded(BaseRes& res) {}

private:
    template <class Res>
    Res* AddRecord(const XmlReaderItem& item, ResMap& map, std::unique_ptr<Res> made);
    // A description path as narrow text, with the folder in front; it must stay inside the
    // data folder unless programNames lets "!" names through unchanged.
    bool ReadPath(const std::wstring& value, const std::string& folder, bool programNames,
                  std::string& path);
    // The record of an id whose resource is loaded, null for a program record when those
    // are allowed; fails and throws otherwise.
    BaseRes* FindLoaded(ResMap& map, const std::string& id, const char* kind);
    bool ReadItem(XmlReaderItem& item);
    bool ParseAnimation(const XmlReaderItem& item, ImageRes& res);
    bool MergeAlphaImage(ImageRes& res, ResourceImage& image);
    bool MergeAlphaGrid(ImageRes& res, ResourceImage& image);
    bool LoadResource(BaseRes& res);
    void ClearError();

    std::set<std::string> loadedGroups;
    ResMap images;
    ResMap sounds;
    ResMap fonts;
    XmlReader* xmlReader = nullptr;
    std::string errorText;
    ResourceHost* host;
    std::string currentGroup;
    std::string defaultPath;
    std::string defaultIdPrefix;
    bool allowProgramResources = false;
    bool redefinitionAllowed = false;
    bool alreadyDefined = false;
    bool failed = false;
    std::map<std::string, std::vector<BaseRes*>> groups;
    const std::vector<BaseRes*>* loadingList = nullptr;
    size_t loadingPosition = 0;
};

} // namespace Vorn
