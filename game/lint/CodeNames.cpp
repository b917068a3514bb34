#include "game/lint/CodeNames.h"

#include "game/app/AnimatedCursors.h"
#include "game/app/CGameApp.h"

namespace Vorn
{

std::vector<std::string> CodeNames::Levels()
{
    return {CGameApp::kLoadScreenLevel, CGameApp::kMainMenuLevel};
}

std::vector<std::string> CodeNames::Pictures()
{
    return AnimatedCursors::PicturePaths();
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

std::vector<CodeNames::Format> CodeNames::Formats()
{
    return {{204, "s"}, {210, "s"}, {1207, "i"}, {1691, "i"}, {4901, "i"}};
}

} // namespace Vorn
