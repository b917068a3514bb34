#include "game/lint/MiniGameLint.h"

#include "framework/core/Strings.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"
#include "game/dialogs/CCrowBarGameDialog.h"
#include "game/lint/DataLint.h"
#include "game/lint/LintPicture.h"
#include "platform/system/TextEncoding.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace Vorn
{

namespace
{

constexpr const char* kScale = "images/levels/level_4_letter_box/vertical_scale";
constexpr const char* kTraveller = "images/levels/level_4_letter_box/traveler";

using Rows = std::pair<int, int>; // first and last, -1 -1 for none

std::string Text(const Rows& rows)
{
    return rows.first < 0
               ? std::string("no rows")
               : "rows " + std::to_string(rows.first) + " to " + std::to_string(rows.second);
}

// The longest run of rows whose middle pixel differs from the scale's own colour (the one
// most rows show there): the band, not the thin outline at the ends.
Rows DrawnBand(const LintPicture& scale)
{
    const int middle = scale.width / 2;
    std::map<uint32_t, int> counts;
    for (int y = 0; y < scale.height; ++y)
        ++counts[scale.At(middle, y)];
    uint32_t body = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
            std::tie(body, most) = std::pair(colour, count);
    Rows best{-1, -1};
    int bestLength = 0;
    for (int y = 0; y < scale.height; ++y)
    {
        if (scale.At(middle, y) == body)
            continue;
        const int first = y;
        while (y + 1 < scale.height && scale.At(middle, y + 1) != body)
            ++y;
        if (y - first + 1 > bestLength)
        {
            best = {first, y};
            bestLength = y - first + 1;
        }
    }
    return best;
}

// The rows of the scale the traveller's middle lies on while a click counts.
Rows HitRows(const LintPicture& scale, int travellerHeight)
{
    Rows rows{-1, -1};
    const float range = static_cast<float>(scale.height - travellerHeight);
    for (int y = 0; y < scale.height; ++y)
    {
        const float position = static_cast<float>(y - travellerHeight / 2);
        if (position < 0 || position > range || position <= CCrowBarGameDialog::kBandTop ||
            position >= CCrowBarGameDialog::kBandBottom)
            continue;
        if (rows.first < 0)
            rows.first = y;
        rows.second = y;
    }
    return rows;
}

} // namespace

void MiniGameLint::CrowBarBandIsTheHitWindow(DataLint& lint)
{
    if (!lint.PictureExists(kScale) || !lint.PictureExists(kTraveller))
        return; // named by the code: the code-names rule reports them
    const LintPicture scale = LintPicture::Load(kScale);
    const LintPicture traveller = LintPicture::Load(kTraveller);
    if (scale.Empty() || traveller.Empty())
        return;
    const Rows hit = HitRows(scale, traveller.height);
    const Rows drawn = DrawnBand(scale);
    if (hit.first < 0)
        lint.Fail(std::string(kScale) + ": the traveller never reaches the crow-bar game's target");
    else if (drawn != hit)
        lint.Fail(std::string(kScale) + ": the target band is drawn on " + Text(drawn) +
                  ", but a click hits while the traveller's middle is on " + Text(hit));
}

void MiniGameLint::DecodeKeyboardHasEveryLetter(DataLint& lint)
{
    using Board = CDecodingRecordsBoard;
    std::set<wchar_t> keys, wanted;
    for (int id = Board::kFirstRowText; id < Board::kFirstRowText + Board::kRowCount; ++id)
        for (const wchar_t letter : lint.Texts().Lookup(id))
            if (letter != L' ')
                keys.insert(LowerCaseCp1251W(std::wstring(1, letter))[0]);
    bool latin = true;
    for (int id = Board::kFirstWordText; id <= Board::kLastWordText; ++id)
        for (const wchar_t letter : LowerCaseCp1251W(lint.Texts().Lookup(id)))
        {
            wanted.insert(letter);
            latin = latin && letter >= L'a' && letter <= L'z';
        }
    if (latin && !wanted.empty())
        for (wchar_t letter = L'a'; letter <= L'z'; ++letter)
            wanted.insert(letter);
    std::wstring missing;
    for (const wchar_t letter : wanted)
        if (!keys.count(letter))
            missing += std::wstring(missing.empty() ? L"" : L" ") + letter;
    if (!missing.empty())
        lint.Fail("the decode keyboard (texts " + std::to_string(Board::kFirstRowText) + " to " +
                  std::to_string(Board::kFirstRowText + Board::kRowCount - 1) +
                  ") has no key for " + Platform::WideToUtf8(missing));
}

} // namespace Vorn
