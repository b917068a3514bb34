// Whole data files through the game's own readers. The first byte picks the reader, the rest
// is the file: a level file made into each kind of board, a part file (background objects,
// find list, containers, close-ups, zones, puzzle, sounds, comic frames) under a level of each
// kind, a close-up, mower or crow-bar file, an animation file, a picture's side file, the
// particle file with its atlases, and the credits. Boards and objects are updated a few
// times, so loops over what the file set are run too.
#include "tests/game/boards/base/FakeBoardHost.h"
#include "tests/game/boards/base/FakeObjectHost.h"
#include "tests/game/services/XmlTreeDepth.h"

#include "framework/graphics/MemoryImage.h"
#include "game/app/BoardFactory.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/dialogs/CCrowBarGameDialog.h"
#include "game/dialogs/CRepairLownMower.h"
#include "game/effects/AnimationFile.h"
#include "game/effects/MeshAnimation.h"
#include "game/frontend/CCreditsBoard.h"
#include "game/services/DataFile.h"
#include "game/services/GameTextLines.h"
#include "game/services/ImageCache.h"
#include "game/services/ImageCacheHost.h"
#include "game/services/ParseXmlFile.h"
#include "platform/particles/ParticleEngine.h"
#include "platform/system/PathResolver.h"
#include "platform/system/XmlTextLimits.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace Vorn;

constexpr const char* kLevel = "data/levels/fuzz/level.xml";
constexpr const char* kPart = "data/levels/fuzz/part.xml";
constexpr int kUpdates = 3;
constexpr int kBoardKinds = static_cast<int>(LevelType::FrameComics) + 1;

// Every picture exists: the image cache's, with side files read from the data folder.
class FuzzImages : public ImageCacheHost, public VornTest::FakeObjectHost
{
public:
    Image* DecodeImage(const std::string&) override
    {
        auto* image = new MemoryImage(nullptr);
        image->Allocate(64, 16);
        return image;
    }
    bool SideFileExists(const std::string& path) override
    {
        return Platform::PathResolver::Shared().Find(path, Platform::PathSource::Data).has_value();
    }
    void ReportMissingImage(const std::string&, const std::string&, bool) override {}
    Image* GetImage(const std::string& path, bool report) override
    {
        return cache.GetImage(path, report);
    }

    ImageCache cache{*this};
};

fs::path Folder()
{
    return fs::temp_directory_path() / ("vorn-fuzz-data-" + std::to_string(getpid()));
}

// A data folder of this process as the working directory, for the whole run.
void EnterDataFolder()
{
    static const bool entered = []
    {
        fs::create_directories(Folder() / "data/levels/fuzz");
        fs::create_directories(Folder() / "images");
        fs::current_path(Folder());
        std::atexit([] { fs::remove_all(Folder()); });
        return true;
    }();
    (void)entered;
}

// Writes a file of the data folder; lookups see it at once.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    Platform::PathResolver::Shared().Invalidate();
}

void RunBoard(LevelType type, const std::string& level)
{
    std::unique_ptr<CBaseBoard> board = BoardFactory::Make(type, level, {});
    for (int i = 0; i < kUpdates; ++i)
        board->Update();
}

// A level of the given kind whose every part is the fuzzed file.
std::string LevelOfParts(LevelType type)
{
    std::string level = std::string("<level level_type='") + LevelTypeText(type) + "'";
    for (const char* part : {"background", "on_terrain_items", "xo_objects", "transfert_zones",
                             "objects_in_containers", "puzzles", "sounds"})
        level += std::string(" ") + part + "='" + kPart + "'";
    return level + "><frame xml='" + kPart + "'/></level>";
}

template <typename Dialog> void RunDialog(const std::string& path)
{
    Dialog dialog(path);
    for (int i = 0; i < kUpdates; ++i)
        dialog.Update();
}

void RunAnimation(const std::string& text)
{
    std::istringstream in(text);
    if (const auto animation = AnimationFile::Read(in, "fuzz.anm"))
        for (int i = 0; i < kUpdates; ++i)
            animation->Advance();
}

void RunSideFile(const std::string& text)
{
    Write("images/strip.xml", text);
    CDrawableObject strip("images/strip");
    for (int i = 0; i < kUpdates; ++i)
        strip.Update();
}

void RunParticles()
{
    Platform::ParticleEngine engine;
    Platform::ParticleHandle file = 0;
    if (engine.Magic_OpenFile(kPart, &file) != Platform::kParticleSuccess)
        return;
    std::vector<Platform::ParticleHandle> emitters;
    // Every emitter of every folder, as the game loads them.
    std::function<void(const char*)> load = [&](const char* folder)
    {
        engine.Magic_SetCurrentFolder(file, folder);
        Platform::ParticleFindRecord record;
        for (const char* name = engine.Magic_FindFirst(file, &record, 3); name;
             name = engine.Magic_FindNext(file, &record))
        {
            const std::string entry = name;
            Platform::ParticleHandle emitter = 0;
            if (!record.emitter)
                load(entry.c_str());
            else if (engine.Magic_LoadEmitter(file, entry.c_str(), &emitter) ==
                     Platform::kParticleSuccess)
                emitters.push_back(emitter);
        }
        engine.Magic_SetCurrentFolder(file, "..");
    };
    load("");
    engine.Magic_CreateAtlases(1024, 1024, 0, 0.1f);
    for (Platform::ParticleHandle emitter : emitters)
    {
        engine.Magic_EmitterToInterval1(emitter, nullptr);
        for (int i = 0; i < kUpdates; ++i)
            engine.Magic_Update(emitter, 10);
    }
}

void RunCredits()
{
    const auto bytes = ReadDataFile(kPart);
    CCreditsBoard::SplitLines(bytes ? DecodeUnicodeText(*bytes) : std::wstring());
}

// The game's tree is never deeper than the nesting checked before parsing, plus one level
// for a run of siblings after the root and one for a comment below the deepest element.
void CheckNesting(const std::string& text)
{
    const auto root = ParseXmlText(text);
    if (!root)
        return;
    const size_t deepest = VornTest::XmlTreeDepth(*root);
    if (deepest > Platform::XmlTextLimits::Depth(text, deepest) + 2)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    EnterDataFolder();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Write(kPart, text);
    FuzzImages images;
    ObjectHost::SetCurrent(&images);
    VornTest::FakeBoardHost host;

    const int kind = data[0] % (2 * kBoardKinds + 7);
    if (kind < kBoardKinds)
        RunBoard(static_cast<LevelType>(kind), kPart);
    else if (kind < 2 * kBoardKinds)
    {
        const auto type = static_cast<LevelType>(kind - kBoardKinds);
        Write(kLevel, LevelOfParts(type));
        RunBoard(type, kLevel);
    }
    else
    {
        switch (kind - 2 * kBoardKinds)
        {
        case 0:
            RunDialog<CIncreaseDialog>(kPart);
            break;
        case 1:
            RunDialog<CRepairLownMower>(kPart);
            break;
        case 2:
            RunDialog<CCrowBarGameDialog>(kPart);
            break;
        case 3:
            RunAnimation(text);
            break;
        case 4:
            RunSideFile(text);
            break;
        case 5:
            RunParticles();
            break;
        default:
            RunCredits();
            break;
        }
    }
    CheckNesting(text);
    ObjectHost::SetCurrent(nullptr);
    return 0;
}
