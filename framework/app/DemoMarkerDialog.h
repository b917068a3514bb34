#pragma once

#include "framework/app/DemoMarker.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/ListListener.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class Font;
class ListWidget;

// "Marker List": the demo's markers that still lie ahead, each with its time before the end
// of the recording ("name (hh:mm:ss)"). A double click on one chooses it and ends the dialog.
class DemoMarkerDialog : public Dialog, public ListListener
{
public:
    static constexpr int kListId = 100;

    DemoMarkerDialog(const std::vector<DemoMarker>& markers, int updateCount, int demoLength,
                     int frameTime);
    ~DemoMarkerDialog() override;

    using Dialog::Resize;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void ListItemClicked(int id, int line, int clickCount) override;

    ListWidget& List() { return *list; }
    // The update of the marker chosen; -1 until one is.
    int chosenUpdate = -1;

    static std::wstring MarkerLine(const DemoMarker& marker, int demoLength, int frameTime);

private:
    std::unique_ptr<Font> font;
    std::unique_ptr<ListWidget> list;
    std::vector<int32_t> lineUpdates;
    int updateCount;
};

} // namespace Vorn
