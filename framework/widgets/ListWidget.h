#pragma once

#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Vorn
{

class Font;
class ListListener;
class ScrollbarWidget;

// A vertical list of single-line texts with per-line colours, a hovered (hilite) and a
// selected line, an optional scrollbar and sorting. Lists chained side by side act as
// the columns of one table and share line order, hilite, selection and scrolling.
class ListWidget : public Widget, public ScrollListener
{
public:
    ListWidget(int id, Font* font, ListListener* listener);

    using Widget::MouseDown;
    using Widget::Resize;

    void RemovedFromManager(WidgetManager* oldManager) override;
    void Draw(Graphics& graphics) override;
    void OnZOrderChanged() override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void MouseLeave() override;
    void MouseMove(int32_t px, int32_t py) override;
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override;
    void MouseWheel(int delta) override;
    void ScrollChanged(int scrollId, double newValue) override;

    virtual std::wstring GetSortKey(int line);
    virtual void SortLines(bool ascending);
    // Empty for a line that does not exist.
    virtual std::wstring GetLine(int line);
    virtual int AddLine(const std::wstring& text, bool sorted);
    virtual void SetLine(int line, const std::wstring& text);
    virtual int GetLineCount();
    virtual int GetLineIdx(const std::wstring& text);
    virtual void SetLineColorByText(const std::wstring& text, const Color& color);
    virtual void SetLineColor(int line, const Color& color);
    virtual void RemoveLine(int line);
    virtual void RemoveAll();
    virtual int32_t GetOptimalWidth();
    virtual int32_t GetOptimalHeight();
    virtual void SetSelect(int line);

    void SetHilite(int line);
    // The line height in use: the item height, or the font's when that is -1.
    int32_t LineHeight() const;

    int id;
    Font* font;
    ScrollbarWidget* scrollbar = nullptr;
    int justify = 0;
    std::vector<std::wstring> lines;
    std::vector<Color> lineColors;
    double position = 0;
    double pageSize = 0;
    int hiliteIdx = -1;
    int selectIdx = -1;
    ListListener* listener;
    ListWidget* parentList = nullptr;
    ListWidget* childList = nullptr;
    bool childKeyFirst = false;
    bool drawOutline = true;
    int minSortKeyLength = 0;
    int32_t itemHeight;
    bool hiliteShowsSelection = false;
    Image* selectImage = nullptr;

private:
    ListWidget* FirstInChain();
    template <typename Visit> void ForEachInChain(Visit visit);
    bool ValidLine(int line) const { return line >= 0 && line < int(lines.size()); }
};

} // namespace Vorn
