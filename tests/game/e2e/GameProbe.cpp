#include "GameProbe.h"

#include "game/app/CGameApp.h"
#include "game/app/CPlainBoard.h"
#include "game/app/ProfileManager.h"

namespace VornTest
{

std::string GameProbe::LevelPath() const
{
    return app.GetBoard() ? app.GetBoard()->GetLevelPath() : std::string();
}

std::string GameProbe::BoardKind() const
{
    return app.GetBoard() ? Vorn::LevelTypeText(app.GetBoard()->GetType()) : "";
}

std::vector<std::string> GameProbe::LevelHistory() const
{
    return app.LevelHistory();
}

std::vector<int> GameProbe::OpenDialogIds() const
{
    std::vector<int> ids;
    for (const auto& [id, dialog] : app.dialogs)
        ids.push_back(id);
    return ids;
}

std::vector<GameProbe::BoardObject> GameProbe::BoardObjects() const
{
    std::vector<BoardObject> result;
    if (!app.GetBoard())
        return result;
    for (const auto& object : app.GetBoard()->Objects())
        result.push_back({object.name, object.renderQueue, object.rect.x, object.rect.y,
                          object.rect.width, object.rect.height});
    return result;
}

const GameProbe::BoardObject* GameProbe::FindObject(const std::string& name) const
{
    objects = BoardObjects();
    for (const BoardObject& object : objects)
        if (object.name == name)
            return &object;
    return nullptr;
}

std::vector<GameProbe::Zone> GameProbe::Zones() const
{
    std::vector<Zone> result;
    if (app.GetBoard())
        for (const auto& zone : app.GetBoard()->Zones())
            result.push_back({zone.name, zone.target, zone.rect.x, zone.rect.y, zone.rect.width,
                              zone.rect.height, zone.enabled});
    return result;
}

const Vorn::UserProfile* GameProbe::ActiveProfile() const
{
    return app.GetProfileManager() ? app.GetProfileManager()->GetActiveProfile() : nullptr;
}

std::vector<std::string> GameProbe::Inventory() const
{
    std::vector<std::string> names;
    if (const Vorn::UserProfile* profile = ActiveProfile())
        for (const auto& item : profile->Items())
            names.push_back(item->name);
    return names;
}

std::vector<GameProbe::SoundLoad> GameProbe::SoundLoads() const
{
    std::vector<SoundLoad> loads;
    for (const auto& load : app.GetSoundCache().Loads())
        loads.push_back({load.key, load.loaded});
    return loads;
}

int GameProbe::LoadedPictures() const
{
    return app.GetLoadedImageCount();
}

int GameProbe::MissingPictures() const
{
    return app.GetMissingImageCount();
}

bool GameProbe::LoadingDone() const
{
    return app.loadingDone;
}

} // namespace VornTest
