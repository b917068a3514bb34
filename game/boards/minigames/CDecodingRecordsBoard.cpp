/*
 * Runs a letter-guessing game on an on-screen keyboard. The constructor builds the keys and the
 * word pool from game texts and then calls Restart, which needs both. A click goes from MouseDown
 * to PressKey, which marks the key as used; BuildDisplay then works out the visible word from the
 * used flags, so these flags are the one record of what was guessed. The solved flag, set by the
 * last letter, by Skip or by DeveloperWin, lets Update run the win timer that leads to
 * RunStoryActions.
 */
#include "game/boards/minigames/CDecodingRecordsBoard.h"

#include "framework/core/Color.h"
#include "framework/core/RandomGenerator.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/base/BoardHost.h"
#include "game/services/GameTextFormat.h"
#include "game/services/GameTextLines.h"
#include "game/services/SoundPlayer.h"
#include "game/story/MiniGameWins.h"
#include "game/story/StoryServices.h"

#include <algorithm>

namespace Vorn
{

namespace
{

constexpr MiniGameLayout kDecodingLayout{CDecodingRecordsBoard::kRulesText,
                                         CDecodingRecordsBoard::kSkipButton,
                                         917,
                                         690,
                                         CDecodingRecordsBoard::kHintButton,
                                         911,
                                         620};

// One keyboard row: its key rectangles start at (x, y) and its labels centre on labelX at
// labelY, one key pitch further per key.
struct KeyRow
{
    // The x and y pair is the top left corner of the first key, while labelX is the middle of its
    // label, so the two advance by the same pitch but are not interchangeable.
    int x;
    int y;
    int labelX;
    int labelY;
};
constexpr KeyRow kRows[CDecodingRecordsBoard::kRowCount] = {
    {299, 598, 317, 625}, {310, 637, 328, 663}, {330, 676, 347, 702}};
// The pitch is one more than the key size, which leaves a one-pixel gap between neighbouring keys.
constexpr int kKeyPitch = 39;
constexpr int kKeySize = 38;
constexpr int kCentreX = 512;
constexpr int kTriesY = 320;
constexpr int kFieldsTop = 235;
constexpr int kHiddenLetterY = 264;
constexpr int kLetterY = 260;
constexpr int kGreyFieldTop = 160;
constexpr int kAnswerY = 180;
constexpr int kAnswer2Y = 200;
// WordFound searches the display for this mark, so a pool word that contained it could not be
// completed.
constexpr wchar_t kHidden = L'*';
constexpr const char* kFieldPicture = "field_of_letter";
constexpr const char* kGreyFieldPicture = "grey_field";
constexpr const char* kKeyPicture = "button";
constexpr const char* kKeyOverPicture = "button_over";
constexpr const char* kCrossPicture = "cross"; // over a used key whose letter is not in the word
constexpr const char* kRightPicture = "right"; // over a used key whose letter is
// PicturePaths reports this list, so a picture drawn through RecordPicture has to be added here as
// well.
constexpr const char* kPictures[] = {kFieldPicture,   kGreyFieldPicture, kKeyPicture,
                                     kKeyOverPicture, kCrossPicture,     kRightPicture};
constexpr const char* kNewWordSound = "restart";
constexpr const char* kKeySound = "keyboard_click";
constexpr const char* kUsedKeySound = "keyboard_click_wrong";

void Play(const std::string& sound)
{
    BoardHost::Current().Sounds().PlaySound(sound, false);
}

// The result can be null, and the drawing code tests it before use.
Image* RecordPicture(const char* name)
{
    return BoardHost::Current().GetImage(std::string(CDecodingRecordsBoard::kFolder) + name, true);
}

// Without a font the width counts as 0, so BuildKeyboard still gets a usable position: the label
// then starts at its centre.
int TextWidth(Font* font, const std::wstring& text)
{
    return font ? font->MeasureText(text) : 0;
}

void DrawCentred(Graphics& graphics, Font* font, const std::wstring& text, int x, int y)
{
    if (font)
        graphics.DrawText(text, x - TextWidth(font, text) / 2, y);
}

} // namespace

CDecodingRecordsBoard::CDecodingRecordsBoard(const std::string& levelPath,
                                             const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kDecodingLayout)
{
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    // The keys and the pool must exist before Restart: PickWord draws from the pool and
    // BuildDisplay looks through the keys.
    BuildKeyboard();
    ReadWordPool();
    Restart();
    Host().Story().AddNote("", kNote);
}

CDecodingRecordsBoard::~CDecodingRecordsBoard() = default;

std::vector<std::string> CDecodingRecordsBoard::PicturePaths()
{
    std::vector<std::string> paths;
    for (const char* name : kPictures)
        paths.push_back(std::string(kFolder) + name);
    return paths;
}

std::vector<std::string> CDecodingRecordsBoard::SoundPaths()
{
    std::vector<std::string> paths = {kGameClick};
    for (const char* name : {kNewWordSound, kKeySound, kUsedKeySound})
        paths.push_back(std::string(kSoundFolder) + name);
    return paths;
}

std::vector<int> CDecodingRecordsBoard::TextIds()
{
    std::vector<int> ids = {kRulesText, kDoneText, kTriesText, kAnswerText, kAnswerText2, kNote};
    // Row texts have consecutive ids, 4898 to 4900 for three rows; the next id, 4901, is already
    // the tries text, so a fourth row would collide with it.
    for (int id = kFirstRowText; id < kFirstRowText + kRowCount; ++id)
        ids.push_back(id);
    // The last id is included: 4902 to 4918 gives 17 word texts.
    for (int id = kFirstWordText; id <= kLastWordText; ++id)
        ids.push_back(id);
    return ids;
}

void CDecodingRecordsBoard::BuildKeyboard()
{
    BoardHost& host = Host();
    Font* font = host.SimpleFont();
    for (size_t row = 0; row < std::size(kRows); ++row)
    {
        std::vector<std::wstring> labels;
        // The row's text decides how many keys it has: every label that comes out of the split
        // becomes one key, placed from left to right.
        SplitWideWords(host.GetText(kFirstRowText + static_cast<int>(row)), labels);
        const KeyRow& place = kRows[row];
        int k = 0;
        for (const std::wstring& label : labels)
        {
            KeyboardKey key;
            key.x = place.x + kKeyPitch * k;
            key.y = place.y;
            key.width = kKeySize;
            key.height = kKeySize;
            // The label's left edge is its centre less half its width. For the third key of the
            // first row k is 2: the key starts at 299 + 78 = 377 and its label centres on 317 + 78
            // = 395, so a label 11 wide starts at 389.5, which DrawKeys cuts to 389.
            key.textX = static_cast<float>(place.labelX + kKeyPitch * k) -
                        static_cast<float>(TextWidth(font, label)) / 2;
            key.textY = static_cast<float>(place.labelY);
            key.letter = label;
            keys.push_back(key);
            ++k;
        }
    }
}

// Words are stored in lower case because KeyUsedFor and InWord lower the key's label before
// comparing; a capital left in the pool would not match its key.
void CDecodingRecordsBoard::ReadWordPool()
{
    // An empty text makes no word: a word must have letters to guess.
    for (int id = kFirstWordText; id <= kLastWordText; ++id)
        if (std::wstring text = LowerCaseCp1251W(Host().GetText(id)); !text.empty())
            pool.push_back(std::move(text));
}

void CDecodingRecordsBoard::Restart()
{
    // The keys must be freed before BuildDisplay, or letters guessed for the previous word would
    // show in the new one.
    for (KeyboardKey& key : keys)
        key.used = false;
    PickWord();
    BuildDisplay();
    tries = kTries;
}

// Compares by text and not by position, so copies of the current word are left out too: with a
// pool of "a", "a", "b" and the word "a", only "b" remains. On the first call the word is empty
// and the whole pool qualifies.
void CDecodingRecordsBoard::PickWord()
{
    std::vector<const std::wstring*> others;
    for (const std::wstring& candidate : pool)
        if (candidate != word)
            others.push_back(&candidate);
    if (others.empty())
        for (const std::wstring& candidate : pool)
            others.push_back(&candidate);
    // An empty pool gives an empty word and display. WordFound then holds and MouseDown ignores
    // clicks. Returning here also keeps the random pick from running on an empty list.
    if (others.empty())
    {
        word.clear();
        return;
    }
    word = *others[static_cast<size_t>(RandomInt(static_cast<int32_t>(others.size())))];
}

// A key counts when its lowered label is exactly this one letter. A character that no key carries
// stays hidden for good, so the words must be spelt with the letters of the keyboard rows.
bool CDecodingRecordsBoard::KeyUsedFor(wchar_t letter) const
{
    const std::wstring wanted(1, letter);
    return std::any_of(keys.begin(), keys.end(),
                       [&](const KeyboardKey& key)
                       { return key.used && LowerCaseCp1251W(key.letter) == wanted; });
}

// Rebuilds the whole display from the used keys, so one key opens its letter everywhere it occurs:
// for "anna" with only "a" used the result is "a**a".
void CDecodingRecordsBoard::BuildDisplay()
{
    display.clear();
    for (wchar_t letter : word)
        display += KeyUsedFor(letter) ? letter : kHidden;
}

bool CDecodingRecordsBoard::WordFound() const
{
    return display.find(kHidden) == std::wstring::npos;
}

void CDecodingRecordsBoard::MouseDown(int32_t x, int32_t y, int /*clickCount*/)
{
    // Once the word is complete further clicks do nothing while the win timer runs.
    if (WordFound())
        return;
    // The click that starts the next round is spent on that and does not press the key under it.
    if (tries <= 0)
    {
        Restart();
        Play(std::string(kSoundFolder) + kNewWordSound);
        return;
    }
    const auto key = std::find_if(keys.begin(), keys.end(),
                                  [&](const KeyboardKey& k) { return k.Contains(x, y); });
    if (key == keys.end())
    {
        // The plain click sound belongs to clicks beside the keys; PressKey plays its own sounds.
        Play(kGameClick);
        ShowMiss(x, y);
    }
    else if (!PressKey(*key))
        ShowMiss(x, y);
}

bool CDecodingRecordsBoard::InWord(const KeyboardKey& key) const
{
    return word.find(LowerCaseCp1251W(key.letter)) != std::wstring::npos;
}

// Pressing a used key again costs no try, while a new key with a wrong letter costs one. Both
// return false, which makes MouseDown show a miss. MouseDown does not get here with no tries left,
// so the count stops at 0.
bool CDecodingRecordsBoard::PressKey(KeyboardKey& key)
{
    const std::string sounds = kSoundFolder;
    if (key.used)
    {
        Play(sounds + kUsedKeySound);
        return false;
    }
    key.used = true;
    const bool inWord = InWord(key);
    if (!inWord)
        --tries;
    Play(sounds + kKeySound);
    // The display must be rebuilt after the key is marked and before WordFound reads it, or the
    // last letter would not complete the word.
    BuildDisplay();
    if (WordFound())
    {
        Play(sounds + kNewWordSound);
        solved = true;
    }
    return inWord;
}

void CDecodingRecordsBoard::Update()
{
    if (!StepBoardAndFrame(finished) || !solved)
        return;
    if (frame.StepWin(*this, kFinishTime, kDoneTextTime, kDoneText))
        RunStoryActions();
}

void CDecodingRecordsBoard::RunStoryActions()
{
    // Set before Finish so that WinPending turns false and the win is not completed a second time.
    finished = true;
    StoryServices& story = Host().Story();
    story.RemoveItem("criminals_records");
    MiniGameWins::Apply(GetLevelPath(), story);
    Finish();
}

void CDecodingRecordsBoard::Skip()
{
    // The timer is put past both the text time (2.0) and the finish time (2.5), so the win does
    // not have to wait for them.
    solved = true;
    frame.completionTimer = kSkipTime;
}

void CDecodingRecordsBoard::DeveloperWin()
{
    solved = true;
    frame.completionTimer = kDeveloperTime;
}

void CDecodingRecordsBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    Font* font = Host().SimpleFont();
    // Font and colour are set once for the drawing below: DrawCentred uses its font argument just
    // to measure the text.
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    DrawTriesAndFields(graphics, font);
    frame.DrawSkipPlate(graphics);
    DrawKeys(graphics, font);
}

void CDecodingRecordsBoard::DrawTriesAndFields(Graphics& graphics, Font* font)
{
    BoardHost& host = Host();
    DrawCentred(graphics, font, FormatTextWithInt(host.GetText(kTriesText), tries), kCentreX,
                kTriesY);
    const bool failed = tries < 1;
    if (failed)
    {
        if (Image* grey = RecordPicture(kGreyFieldPicture))
            graphics.DrawImageAt(grey, kCentreX - grey->Width() / 2, kGreyFieldTop);
        DrawCentred(graphics, font, host.GetText(kAnswerText), kCentreX, kAnswerY);
        DrawCentred(graphics, font, host.GetText(kAnswerText2), kCentreX, kAnswer2Y);
    }
    Image* field = RecordPicture(kFieldPicture);
    if (!field)
        return;
    // With the tries used up the same fields show the full word instead of the guessed part.
    const std::wstring& shown = failed ? word : display;
    const int pitch = field->Width() + 2;
    // Centres the row of fields. With five letters and a field 30 wide the pitch is 32, so the row
    // starts at 512 - 80 = 432 and the last field at 560.
    const int left = kCentreX - static_cast<int>(shown.size()) * pitch / 2;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const int fieldX = left + static_cast<int>(i) * pitch;
        graphics.DrawImageAt(field, fieldX, kFieldsTop);
        const wchar_t letter = shown[i];
        // The word is kept in lower case and raised here for drawing. The hidden mark has its own
        // height, four pixels lower than a letter.
        DrawCentred(graphics, font, UpperCaseCp1251W(std::wstring(1, letter)), fieldX + pitch / 2,
                    letter == kHidden ? kHiddenLetterY : kLetterY);
    }
}

void CDecodingRecordsBoard::DrawKeys(Graphics& graphics, Font* font)
{
    BoardHost& host = Host();
    Image* normal = RecordPicture(kKeyPicture);
    Image* over = RecordPicture(kKeyOverPicture);
    Image* cross = RecordPicture(kCrossPicture);
    Image* right = RecordPicture(kRightPicture);
    for (const KeyboardKey& key : keys)
    {
        Image* picture = key.Contains(host.MouseX(), host.MouseY()) ? over : normal;
        if (picture)
            graphics.DrawImageAt(picture, key.x, key.y);
        if (font)
            graphics.DrawText(key.letter, static_cast<int>(key.textX), static_cast<int>(key.textY));
        // The mark is chosen for each key but drawn for used ones alone, after the label, so that
        // it lies on top.
        Image* mark = InWord(key) ? right : cross;
        if (key.used && mark)
            graphics.DrawImageAt(mark, key.x, key.y);
    }
}

void CDecodingRecordsBoard::DrawOverlay(Graphics& graphics)
{
    frame.DrawSkipProgress(graphics);
    CBaseBoard::DrawOverlay(graphics);
}

} // namespace Vorn
