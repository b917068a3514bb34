// Reads the input as a resource description file: every top-level element is a section
// of the group its "id" names, parsed, loaded through a host that has nothing, and deleted.
#include "framework/core/Strings.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/XmlReader.h"
#include "fuzz/FuzzInputFile.h"

namespace
{

// Answers every request for a picture, sound or font with null or false, so loading a group runs
// the paths taken when a resource cannot be had.
class EmptyHost : public Vorn::ResourceHost
{
public:
    bool Is3DAccelerated() override { return false; }
    std::unique_ptr<Vorn::ResourceImage> GetSharedImage(const std::string&, const std::string&,
                                                        bool&) override
    {
        return nullptr;
    }
    // The id is the same at each call; LoadSound then refuses it, so no sound is ever held under
    // it.
    int GetFreeSoundId() override { return 1; }
    bool LoadSound(int, const std::string&) override { return false; }
    void SetSoundBaseVolume(int, double) override {}
    void SetSoundBasePan(int, int) override {}
    void ReleaseSound(int) override {}
    std::unique_ptr<Vorn::ResourceFont> MakeSystemFont(const std::string&, int, bool, bool, bool,
                                                       bool) override
    {
        return nullptr;
    }
    std::unique_ptr<Vorn::ResourceFont> MakeImageFont(const std::string&,
                                                      const std::string&) override
    {
        return nullptr;
    }
    std::unique_ptr<Vorn::ResourceFont> LoadImageFont(const std::string&) override
    {
        return nullptr;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input(".xml", data, size);
    Vorn::XmlReader reader;
    if (!reader.OpenFile(input.Path()))
        return 0;
    // Declared before the manager that points to it, so it is destroyed after the manager.
    EmptyHost host;
    Vorn::ResourceManager manager(&host);
    // The loop below and the manager pull from this one reader, so ParseSection goes on from the
    // start element just read.
    manager.SetReader(&reader);
    std::vector<std::string> groups;
    Vorn::XmlReaderItem item;
    while (reader.NextItem(item))
    {
        if (item.kind != Vorn::XmlReaderItem::StartElement)
            continue;
        const auto id = item.attributes.find(L"id");
        // An element without an "id" goes to the group with the empty name. Repeated ids are kept,
        // so such a group is loaded and deleted again after its first deletion.
        groups.push_back(id == item.attributes.end() ? "" : Vorn::NarrowString(id->second));
        manager.SetCurrentGroup(groups.back());
        // A failed section ends the parsing, but its group is already in the list and is still
        // loaded and deleted below.
        if (!manager.ParseSection())
            break;
    }
    manager.SetReader(nullptr);
    for (const std::string& group : groups)
    {
        manager.LoadGroup(group);
        manager.DeleteGroup(group);
    }
    return 0;
}
