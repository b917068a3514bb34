#pragma once

#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/boards/minigames/KeyboardKey.h"

#include <string>
#include <vector>

namespace Vorn
{

class Font;

// The criminals' records: a hidden word is guessed letter by letter on an on-screen keyboard
// with nine wrong guesses allowed. When they are used up the word is shown and the next click
// starts over with another word; when every letter is found the records are decoded.
class CDecodingRecordsBoard : public CMiniGameBoard
{
public:
    static constexpr int kSkipButton = 1;
    static constexpr int kHintButton = 2;
    static constexpr int kRulesText = 5502;
    static constexpr int kDoneText = 4953;
    static constexpr int kNote = 6016;
    static constexpr int kFirstRowText = 4898;
    static constexpr int kRowCount = 3;
    static constexpr int kTriesText = 4901;
    static constexpr int kFirstWordText = 4902;
    static constexpr int kLastWordText = 4918;
    static constexpr int kAnswerText = 4930;
    static constexpr int kAnswerText2 = 4931;
    static constexpr int kTries = 9;
    static constexpr float kDoneTextTime = 2.0f;
    static constexpr float kFinishTime = 2.5f;
    static constexpr float kSkipTime = 5.0f;
    static constexpr float kDeveloperTime = 10.0f;
    static constexpr const char* kFolder = "images/levels/level_22_decoding_records/";
    static constexpr const char* kSoundFolder = "sounds/levels/level_22_decoding_records/";
    static constexpr const char* kGameClick = "sounds/game/game_click";

    CDecodingRecordsBoard(const std::string& levelPath,
                          const std::vector<std::string>& playingSounds);
    ~CDecodingRecordsBoard() override;

    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;

    // What the board names, for the data check.
    static std::vector<std::string> PicturePaths();
    static std::vector<std::string> SoundPaths();
    static std::vector<int> TextIds();

    const std::vector<KeyboardKey>& Keys() const { return keys; }
    const std::vector<std::wstring>& WordPool() const { return pool; }
    const std::wstring& Word() const { return word; }
    const std::wstring& Display() const { return display; }
    int Tries() const { return tries; }
    bool IsSolved() const { return solved; }

protected:
    bool WinPending() const override { return solved && !finished; }
    void CompleteWin() override { RunStoryActions(); }
    void Skip() override;
    void DeveloperWin() override;

private:
    void BuildKeyboard();
    void ReadWordPool();
    // Every key free, a new word, nine tries.
    void Restart();
    // A word of the pool that differs from the current one (any word when none does).
    void PickWord();
    void BuildDisplay();
    bool KeyUsedFor(wchar_t letter) const;
    bool WordFound() const;
    bool InWord(const KeyboardKey& key) const;
    // False when the key was wrong: used before, or its letter is not in the word.
    bool PressKey(KeyboardKey& key);
    void RunStoryActions();
    void DrawTriesAndFields(Graphics& graphics, Font* font);
    void DrawKeys(Graphics& graphics, Font* font);

    std::vector<KeyboardKey> keys;
    std::vector<std::wstring> pool;
    std::wstring word;
    std::wstring display;
    int tries = 0;
    bool solved = false;
    bool finished = false;
};

} // namespace Vorn
