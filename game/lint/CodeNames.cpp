#include "game/lint/CodeNames.h"

#include "game/app/AnimatedCursors.h"
#include "game/app/CGameApp.h"
#include "game/app/HudBar.h"
#include "game/boards/CDrawableObject.h"

namespace Vorn
{

std::vector<std::string> CodeNames::Levels()
{
    return {CGameApp::kLoadScreenLevel, CGameApp::kMainMenuLevel};
}

std::vector<std::string> CodeNames::Pictures()
{
    std::vector<std::string> pictures = AnimatedCursors::PicturePaths();
    pictures.push_back(CDrawableObject::kEmitterPlaceholder);
    for (const char* bar : {kHudLinePictures, kHudTextBackPictures})
        for (const char* part : {"left", "middle", "right"})
            pictures.push_back(std::string(bar) + part);
    return pictures;
}

std::vector<std::string> CodeNames::Sounds()
{
    return {CGameApp::kFoundItemSound};
}

std::vector<std::string> CodeNames::Fonts()
{
    return CGameApp::FontPaths();
}

std::vector<int> CodeNames::TextIds()
{
    return {-1};
}

std::vector<std::string> CodeNames::Animations()
{
    return {CDrawableObject::kCollectAnimation};
}

std::vector<CodeNames::Format> CodeNames::Formats()
{
    return {{204, "s"}, {210, "s"}, {1207, "i"}, {1691, "i"}, {4901, "i"}};
}

} // namespace Vorn
