#pragma once

#include "game/app/CGameApp.h"
#include "platform/display/MemoryScreen.h"
#include "tests/platform/system/ScopedVariable.h"
#include "tests/platform/system/TempFolder.h"

#include <filesystem>
#include <string>

namespace VornTest
{

// A game folder holding nothing but a main menu level, with the per-user folders beside it
// ("data", "config"), and the working folder given back at the end. Start initialises a game
// there, on a memory screen and without sound.
class GameInFolder
{
public:
    GameInFolder()
        : dataHome("XDG_DATA_HOME", (folder.Path() / "data").c_str()),
          configHome("XDG_CONFIG_HOME", (folder.Path() / "config").c_str())
    {
        folder.MakeFile("game/data/levels/mainmenu.xml", "<level/>");
    }
    ~GameInFolder() { std::filesystem::current_path(previous); }
    GameInFolder(const GameInFolder&) = delete;
    GameInFolder& operator=(const GameInFolder&) = delete;

    // The per-user folder of the game's files.
    std::filesystem::path UserFolder() const { return folder.Path() / "data" / "Tavik"; }

    // Initialises the game with the options after the program's name.
    void Start(Vorn::CGameApp& app, const std::string& options = {})
    {
        app.SetScreenDevice(&screen);
        app.noSound = true;
        app.SetCommandLine("tavik \"-changedir=" + (folder.Path() / "game").string() + "\" " +
                           options);
        app.Init();
    }

    TempFolder folder;

private:
    const std::filesystem::path previous = std::filesystem::current_path();
    ScopedVariable dataHome;
    ScopedVariable configHome;
    Vorn::Platform::MemoryScreen screen;
};

} // namespace VornTest
