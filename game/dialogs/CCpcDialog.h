#pragma once

#include "game/dialogs/CInGameDialog.h"

#include <string>
#include <vector>

namespace Vorn
{

// The hero's pocket computer: the notes the story has added to the profile, one a page,
// newest first, typed out letter by letter, with OK, next (older) and previous (newer)
// buttons; a button with no page to turn to is disabled. Any click outside the buttons closes
// it. The opener pauses the board.
class CCpcDialog : public CInGameDialog
{
public:
    static constexpr int kOkButtonId = 1;
    static constexpr int kNextButtonId = 2;
    static constexpr int kPreviousButtonId = 3;
    static constexpr const char* kForm = "images/interface/cpc_dialog/dialog_form";
    static constexpr float kRevealStep = 2.5f;

    // The form and the button pictures.
    static std::vector<std::string> PicturePaths();

    // Opens the notes over the board, which pauses while they show.
    static void Open(CBaseBoard& board);

    CCpcDialog();
    ~CCpcDialog() override;

    using CInGameDialog::Resize;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void Update() override;
    using CInGameDialog::MouseDown;
    void MouseDown(int32_t px, int32_t py, int clickCount) override;
    // No inventory bar under this dialog.
    using CInGameDialog::MouseUp;
    void MouseMove(int32_t /*px*/, int32_t /*py*/) override {}
    void MouseUp(int32_t /*px*/, int32_t /*py*/, int /*clickCount*/) override {}
    void ButtonReleased(int id) override;

    int GetPage() const { return page; }
    float GetReveal() const { return reveal; }

protected:
    void Compose(Graphics& graphics) override;
    float DimBehind() const override;

private:
    int NoteCount() const;
    void TurnPage(int step);
    // Newer on the newest note and Older on the oldest cannot act, and look so; kept so as
    // notes come.
    void DisableTurnsPastTheEnds();

    int page = -1;
    float reveal = 0;
};

} // namespace Vorn
