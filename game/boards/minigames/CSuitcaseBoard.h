#pragma once

#include "game/boards/minigames/CTrayBoard.h"

#include <string>
#include <vector>

namespace Vorn
{

// Packing the suitcase: sixteen icons in the tray go onto their outlines in the open
// suitcase, layer by layer; when the last layer is full the board says so and leaves for the
// level file's "next_level".
class CSuitcaseBoard : public CTrayBoard
{
public:
    static constexpr int kSkipButton = 3;
    static constexpr int kHintButton = 4;
    static constexpr int kRulesText = 5510;
    static constexpr int kDoneText = 4964;
    static constexpr float kDoneTextTime = 1.0f;
    static constexpr float kFinishTime = 2.0f;
    static constexpr const char* kIconFolder = "images/levels/level_1_suitcase/";

    CSuitcaseBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    // The tray's icons, in tray order.
    static std::vector<std::string> IconPaths();
    ~CSuitcaseBoard() override;

    void Update() override;
    void Draw(Graphics& graphics) override;
    void MouseDrag(int32_t x, int32_t y) override;
    void ButtonHoverMove(int id, int x, int y) override;

private:
    // Leaves at once, without the done text.
    void Skip() override;
};

} // namespace Vorn
