/*
 * Runs a two-step counting game over three rows of digits. MouseDown sends a click to ClickDigit
 * while phase is 1 and to ClickResult while it is 2. CompleteDigit appends one count to results
 * and, after the digit 9, changes the phase. Update watches results and, once SecondPhaseComplete
 * holds, steps the win sequence; that sets finished, and Leave ends the board on a later update.
 * Skip and DeveloperWin only set this same state and leave the rest to Update.
 */
#include "game/boards/minigames/CBalanceCalculatingBoard.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/base/BoardHost.h"
#include "game/services/GameGlobals.h"
#include "game/services/GameTextFormat.h"
#include "game/services/SoundPlayer.h"
#include "game/services/TextWrap.h"
#include "game/story/StoryServices.h"

#include <algorithm>

namespace Vorn
{

namespace
{

constexpr MiniGameLayout kBalanceLayout{CBalanceCalculatingBoard::kRulesText,
                                        CBalanceCalculatingBoard::kSkipButton,
                                        917,
                                        690,
                                        CBalanceCalculatingBoard::kHintButton,
                                        911,
                                        620};

// The account book's three rows and the height of their baselines.
struct DigitRow
{
    const wchar_t* digits;
    float textY;
};
// Each digit from 0 to 9 must occur here at least once: a digit is completed only by a click on
// one of its entries, so a missing one would stop the game. These rows give the counts 4 4 5 3 3 1
// 5 3 4 1.
constexpr DigitRow kDigitRows[] = {
    {L"12369108876", 90}, {L"85401267072", 140}, {L"63284623014", 200}};

// Wider than BalanceEntry::kWidth (35 against 30), which leaves a gap of 5 between neighbouring
// boxes, so one click lands in at most one entry.
constexpr int kDigitSpacing = 35;
constexpr int kScreenCentre = 512;
constexpr float kResultsX = 300;
constexpr float kResultsY = 450;
constexpr int kLastDigit = 9;
constexpr uint32_t kBoxesKey = 113; // F2, developer mode

} // namespace

CBalanceCalculatingBoard::CBalanceCalculatingBoard(const std::string& levelPath,
                                                   const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kBalanceLayout)
{
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    rows = BookRows();
    StoryServices& story = Host().Story();
    story.EnableZone(kSteelMirrorWay);
    story.AddNote("", kNote);
}

CBalanceCalculatingBoard::~CBalanceCalculatingBoard() = default;

std::array<std::vector<BalanceEntry>, 3> CBalanceCalculatingBoard::BookRows()
{
    std::array<std::vector<BalanceEntry>, 3> book;
    for (size_t r = 0; r < book.size(); ++r)
    {
        const std::wstring digits = kDigitRows[r].digits;
        const int n = static_cast<int>(digits.size());
        for (int i = 0; i < n; ++i)
        {
            // Centres the row: 11 digits take 385, half of which is cut to 192, so the first x is
            // 320 and the last 670.
            const int x = kScreenCentre - (n * kDigitSpacing) / 2 + kDigitSpacing * i;
            book[r].emplace_back(std::wstring(1, digits[i]), static_cast<float>(x),
                                 kDigitRows[r].textY, 255.0f);
        }
    }
    return book;
}

BalanceEntry CBalanceCalculatingBoard::ResultFigure(size_t n, int count)
{
    const float x = kResultsX + static_cast<float>(kDigitSpacing * n);
    BalanceEntry figure(std::to_wstring(count), x, kResultsY, 255.0f);
    figure.Blink();
    return figure;
}

void CBalanceCalculatingBoard::Update()
{
    if (!StepBoardAndFrame(leaving))
        return;
    for (BalanceEntry& entry : results)
        entry.Update();
    // Set by StepWinSequence on an earlier update, after it opened the closing message, or by
    // DeveloperWin, which leaves without that message.
    if (finished)
    {
        Leave();
        return;
    }
    StepHints();
    if (phase == 2 && SecondPhaseComplete())
        StepWinSequence();
}

void CBalanceCalculatingBoard::Leave()
{
    // Once this is set WinPending is false, and later updates pass it on to StepBoardAndFrame.
    leaving = true;
    Host().Story().RemoveItem("accounts");
    Finish();
}

void CBalanceCalculatingBoard::StepHints()
{
    if (frame.RulesTimer() > kFirstHintTime && !firstHintShown)
    {
        // The flag is set even if the hint is then withheld, so a player who has already finished
        // the zeros does not get it later.
        firstHintShown = true;
        // Only while the zeros are still to click: a later hint is already on the line.
        if (currentDigit == 0)
            SetHint(kFirstHintText);
    }
}

void CBalanceCalculatingBoard::StepWinSequence()
{
    if (!frame.StepWin(*this, kFinishedTime, kDoneTextTime, kDoneText))
        return;
    finished = true;
    ShowMessage(Host().GetText(kFinishedText), nullptr);
}

// Also true for an empty line, which lets Skip win before the first count exists.
bool CBalanceCalculatingBoard::SecondPhaseComplete() const
{
    return std::all_of(results.begin(), results.end(),
                       [&](const BalanceEntry& entry)
                       { return entry.struck || Occurrences(entry.value) <= 1; });
}

// Struck figures count as well, and ClickResult relies on it: with two of three 4s struck, the
// last one still has three occurrences and can be clicked.
int CBalanceCalculatingBoard::Occurrences(int value) const
{
    return static_cast<int>(std::count_if(results.begin(), results.end(),
                                          [&](const BalanceEntry& e) { return e.value == value; }));
}

bool CBalanceCalculatingBoard::HasUnstruck(int value) const
{
    return std::any_of(results.begin(), results.end(),
                       [&](const BalanceEntry& e) { return e.value == value && !e.struck; });
}

void CBalanceCalculatingBoard::MouseDown(int32_t x, int32_t y, int /*clickCount*/)
{
    bool hit = false;
    if (phase == 1)
        hit = ClickDigit(x, y);
    else if (phase == 2)
        hit = ClickResult(x, y);
    Host().Sounds().PlaySound(hit ? kHitSound : kMissSound, false);
    if (!hit)
        ShowMiss(x, y);
}

// Strikes the clicked entry if it shows currentDigit and finds out in the same pass whether one of
// that digit is still unstruck. A click on an entry already struck is a hit again but changes
// nothing.
bool CBalanceCalculatingBoard::ClickDigit(int x, int y)
{
    bool hit = false;
    bool complete = true;
    for (auto& row : rows)
        for (BalanceEntry& entry : row)
        {
            if (entry.value != currentDigit)
                continue;
            if (entry.Contains(x, y))
            {
                entry.struck = true;
                hit = true;
            }
            complete = complete && entry.struck;
        }
    if (hit && complete)
        CompleteDigit();
    return hit;
}

void CBalanceCalculatingBoard::CompleteDigit()
{
    int count = 0;
    for (const auto& row : rows)
        count += static_cast<int>(std::count_if(row.begin(), row.end(),
                                                [&](const BalanceEntry& e)
                                                { return e.value == currentDigit; }));
    results.push_back(ResultFigure(results.size(), count));
    // The comparison uses the digit just finished, and the increment happens in both cases. After
    // the zeros the hint therefore names 1; after the nines currentDigit rests at 10.
    if (currentDigit++ == kLastDigit)
    {
        // The message holds the board still: the line of counts is whole under it.
        results.back().ShowWhole();
        ShowMessage(Host().GetText(kSecondPhaseText), nullptr);
        phase = 2;
        // It stays written, also once the message is closed.
        SetHint(kSecondPhaseText);
    }
    else
        SetHint(kSecondHintText, FormatTextWithInt(Host().GetText(kSecondHintText), currentDigit));
}

bool CBalanceCalculatingBoard::ClickResult(int x, int y)
{
    bool hit = false;
    for (BalanceEntry& entry : results)
    {
        if (selectedValue != -1 && entry.value != selectedValue)
            continue;
        if (entry.Contains(x, y) && Occurrences(entry.value) > 1)
        {
            entry.struck = true;
            selectedValue = entry.value;
            hit = true;
        }
        // Frees the choice in the same click that strikes the last equal figure, so the next click
        // may start another value.
        if (selectedValue != -1 && !HasUnstruck(selectedValue))
            selectedValue = -1;
    }
    return hit;
}

void CBalanceCalculatingBoard::Skip()
{
    // With phase 2 and each existing figure struck, SecondPhaseComplete holds at once and the
    // usual win sequence follows, even if some digits were not yet counted.
    phase = 2;
    for (BalanceEntry& entry : results)
        entry.struck = true;
}

void CBalanceCalculatingBoard::DeveloperWin()
{
    finished = true;
}

void CBalanceCalculatingBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    if (ImageFont* font = Host().BalanceFont())
    {
        graphics.SetTextFont(font);
        Image* strike = Host().GetImage(kStrikePicture, true);
        const bool boxes = gDeveloperMode && Host().KeyHeld(kBoxesKey);
        for (const auto& row : rows)
            for (const BalanceEntry& entry : row)
                entry.Draw(graphics, strike, boxes);
        for (const BalanceEntry& entry : results)
            entry.Draw(graphics, strike, boxes);
    }
    DrawHint(graphics);
    frame.DrawSkipPlate(graphics);
}

void CBalanceCalculatingBoard::SetHint(int textId)
{
    SetHint(textId, Host().GetText(textId));
}

void CBalanceCalculatingBoard::SetHint(int textId, const std::wstring& line)
{
    hintText = textId;
    hintLine = line;
}

void CBalanceCalculatingBoard::DrawHint(Graphics& graphics)
{
    ImageFont* font = Host().SimpleFont();
    if (!font || !HintLineShown())
        return;
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    // Wrapped lines end on the baseline, so the last one stands just above the results.
    const std::vector<std::wstring> lines = TextWrap::WrapText(hintLine, *font, kHintWidth);
    // Counts back from the last line: three lines start two line advances above kHintBaseline, and
    // the third stands on it.
    int baseline = kHintBaseline - static_cast<int>(lines.size() - 1) * font->LineAdvance();
    for (const std::wstring& line : lines)
    {
        graphics.DrawText(line, kHintCentreX - font->MeasureText(line) / 2, baseline);
        baseline += font->LineAdvance();
    }
}

void CBalanceCalculatingBoard::DrawOverlay(Graphics& graphics)
{
    frame.DrawSkipProgress(graphics);
    CBaseBoard::DrawOverlay(graphics);
}

} // namespace Vorn
