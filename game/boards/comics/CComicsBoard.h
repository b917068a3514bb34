#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/boards/comics/ComicsPhrase.h"
#include "game/story/StoryChange.h"

#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

// A comic scene: a still background with a speech panel at the top in which the lines of a
// dialogue are typed out one after another, each with its speaker's icon. A click completes
// the line being typed, a second one moves on; after the last line the board switches to the
// level file's "next_level". Some scenes change the story as they open, and a scene file may
// add notes of its own ("Note" children).
class CComicsBoard : public CBaseBoard
{
public:
    static constexpr const char* kClickSound = "sounds/game/game_click";

    CComicsBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);

    void Update() override;
    void Draw(Graphics& graphics) override;
    void MouseDown(int32_t px, int32_t py, int clickKind) override;

    const std::vector<ComicsPhrase>& Phrases() const { return phrases; }
    int CurrentPhrase() const { return current; }
    // The levels whose scenes change the story.
    static std::vector<std::string> SceneLevels();
    // The zones and flags the scenes change as they show, by the scene's level.
    static StoryChanges SceneChanges();

private:
    // The background, "next_level" and the "Phrase" and "Note" children of the level file.
    void ReadComicsFile();
    // The story changes of this scene, if it has any.
    void ApplySceneActions();
    // The notes the scene file adds, once each, as the scene opens.
    void AddSceneNotes();

    std::vector<ComicsPhrase> phrases;
    std::vector<int> notes; // text ids
    int current = 0;
};

} // namespace Vorn
