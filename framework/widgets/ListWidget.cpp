/*
 * Keeps, sorts and paints a column of text lines, and applies each change of rows to the lists
 * linked to it through parentList and childList. Operations on whole rows go through
 * ForEachInChain, so that index i means the same row in every column. Scrolling runs the other way
 * round: the wheel changes the scrollbar, which clamps the value and reports it to its listener,
 * and ScrollChanged stores it as position. Draw and MouseMove both derive rows from position and
 * LineHeight(), so their arithmetic has to agree. Clicks rely on the row that MouseMove last
 * hilited.
 */
#include "framework/widgets/ListWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/system/TextEncoding.h"

#include <cmath>

namespace Vorn
{

namespace
{

// Draw reads these by index: 1 outline, 2 ordinary text, 3 text of the hilited line, 4 selection
// bar, 5 text of the selected line.
constexpr int kListColors[][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 192, 0}, {0, 0, 128}, {255, 255, 255},
};

// After removing `removed`, an index that pointed at it is gone and later ones move up.
int AfterRemoval(int index, int removed)
{
    if (index == removed)
        return -1;
    return index > removed ? index - 1 : index;
}

} // namespace

// The font's height is copied here, so a font assigned later does not alter the line height unless
// itemHeight is set to -1.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : id(id), font(font), listener(listener), itemHeight(font != nullptr ? font->Height() : -1)
{
    SetColors(kListColors, 6);
}

// Walks up the parents to the one without a parent. If the links form a ring, it stops at the list
// whose parent is this one, so the walk ends there too.
ListWidget* ListWidget::FirstInChain()
{
    ListWidget* first = this;
    while (first->parentList != nullptr && first->parentList != this)
        first = first->parentList;
    return first;
}

// Visits each linked list once, this one included, from the first column on. The check after the
// visit ends a ring before its first list comes round again. The links in both directions must
// mirror each other, or lists would be missed.
template <typename Visit> void ListWidget::ForEachInChain(Visit visit)
{
    ListWidget* first = FirstInChain();
    for (ListWidget* list = first; list != nullptr; list = list->childList)
    {
        visit(*list);
        if (list->childList == first)
            break;
    }
}

// Stays -1 when there is neither an item height nor a font, so callers test for a value above 0
// before dividing by it.
int32_t ListWidget::LineHeight() const
{
    if (itemHeight != -1)
        return itemHeight;
    return font != nullptr ? font->Height() : -1;
}

void ListWidget::RemovedFromManager(WidgetManager* oldManager)
{
    Widget::RemovedFromManager(oldManager);
    if (listener != nullptr)
        listener->ListClosed(id);
}

void ListWidget::OnZOrderChanged()
{
    if (manager == nullptr)
        return;
    if (childList != nullptr)
        manager->PutInFront(childList, this);
    if (scrollbar != nullptr)
        manager->PutInFront(scrollbar, this);
}

void ListWidget::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    const int32_t lineHeight = LineHeight();
    // Counts visible lines, fractions included, after taking off the 4-pixel margins above and
    // below. Height 98 with 20-pixel lines gives 90 / 20 = 4.5. When not even one line fits, the
    // page is 1.
    pageSize = lineHeight > 0 && lineHeight + 8 < height ? double(height - 8) / lineHeight : 1;
    if (scrollbar != nullptr)
        scrollbar->SetPageSize(pageSize);
}

void ListWidget::ScrollChanged(int scrollId, double newValue)
{
    // Passes the value on to the columns after this one, not to those before it, so the scrollbar
    // belongs with the first column. In a ring FirstInChain() is the child itself, which keeps
    // this from circling forever.
    if (childList != nullptr && childList != FirstInChain())
        childList->ScrollChanged(scrollId, newValue);
    // Draw converts position to an integer, which is undefined for NaN and infinity.
    position = std::isfinite(newValue) ? newValue : 0.0;
    MarkDirty();
}

void ListWidget::MouseWheel(int delta)
{
    if (scrollbar == nullptr)
        return;
    // Only the sign of delta counts: each event moves 5 lines. SetValue keeps the result in range.
    if (delta > 0)
        scrollbar->SetValue(scrollbar->value - 5);
    else if (delta < 0)
        scrollbar->SetValue(scrollbar->value + 5);
}

void ListWidget::SetHilite(int line)
{
    const int old = hiliteIdx;
    // Stored before the listener is called, so a handler that reads hiliteIdx sees the new line.
    // Repainting is left to the caller.
    hiliteIdx = line;
    if (old != line && listener != nullptr)
        listener->ListHiliteChanged(id, old, line);
}

void ListWidget::MouseMove(int32_t px, int32_t py)
{
    const int32_t lineHeight = LineHeight();
    int line = -1;
    if (lineHeight > 0)
    {
        const double at = std::trunc(double(py - 4) / lineHeight + position);
        // Compared as a double, before the conversion, so a huge value cannot overflow the int.
        if (at >= 0 && at < double(lines.size()))
            line = int(at);
    }
    // Moving within one line ends here, without repaints or listener calls.
    if (line == hiliteIdx)
        return;
    ForEachInChain(
        [line](ListWidget& list)
        {
            list.SetHilite(line);
            list.MarkDirty();
        });
}

void ListWidget::MouseLeave()
{
    ForEachInChain(
        [](ListWidget& list)
        {
            list.SetHilite(-1);
            list.MarkDirty();
        });
    if (WidgetHost* host = WidgetHost::Current())
        host->SetCursor(0);
}

void ListWidget::MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    // The line comes from the last MouseMove, not from px and py, so a press without a hilited
    // line reports nothing. The id is that of the column pressed.
    if (hiliteIdx != -1 && listener != nullptr)
        listener->ListItemClicked(id, hiliteIdx, clickCount);
}

std::wstring ListWidget::GetSortKey(int line)
{
    std::wstring key = GetLine(line);
    // Leading zeros let numbers sort as text: with a minimum of 4, "25" becomes "0025" and sorts
    // before "0130".
    if (int(key.size()) < minSortKeyLength)
        key.insert(0, size_t(minSortKeyLength) - key.size(), L'0');
    if (childList == nullptr || childList == FirstInChain())
        return key;
    // The key that comes first decides the order and the other breaks ties, so childKeyFirst makes
    // the following columns the primary ones.
    return childKeyFirst ? childList->GetSortKey(line) + key : key + childList->GetSortKey(line);
}

// Sorts by this list's keys, which take in the columns after it, and then rearranges every column
// the same way. The keys are built once up front, since each may join text from several lists.
void ListWidget::SortLines(bool ascending)
{
    const int count = int(lines.size());
    // Ordinal comparison by UTF-16 units.
    std::vector<std::u16string> keys;
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
    {
        keys.push_back(Platform::WideToUtf16(GetSortKey(i)));
        order.push_back(i);
    }
    for (int pass = count - 1; pass >= 1; --pass)
    {
        for (int i = 0; i < pass; ++i)
        {
            // Strict comparisons leave equal keys unswapped, so lines with the same key keep their
            // order in both directions.
            const bool swap = ascending ? keys[size_t(i)] > keys[size_t(i + 1)]
                                        : keys[size_t(i)] < keys[size_t(i + 1)];
            if (!swap)
                continue;
            std::swap(keys[size_t(i)], keys[size_t(i + 1)]);
            std::swap(order[size_t(i)], order[size_t(i + 1)]);
        }
    }
    // order[i] holds the old index of the line that now belongs at i. Each column is rebuilt in
    // new vectors, because writing in place would overwrite lines still to be read.
    ForEachInChain(
        [&order](ListWidget& list)
        {
            std::vector<std::wstring> sortedLines;
            std::vector<Color> sortedColors;
            for (int from : order)
            {
                // A column that is too short gives an empty text and its default colour here, so
                // all columns end up with the same number of rows.
                sortedLines.push_back(list.GetLine(from));
                sortedColors.push_back(size_t(from) < list.lineColors.size()
                                           ? list.lineColors[size_t(from)]
                                           : list.GetColor(2));
            }
            list.lines = std::move(sortedLines);
            list.lineColors = std::move(sortedColors);
            list.MarkDirty();
        });
}

std::wstring ListWidget::GetLine(int line)
{
    return ValidLine(line) ? lines[size_t(line)] : std::wstring();
}

// Sorted insertion expects lines already in ascending order and goes before the first greater one,
// so after any equal ones: "b" added to "a", "c" gets index 1.
int ListWidget::AddLine(const std::wstring& text, bool sorted)
{
    int index = int(lines.size());
    if (sorted)
    {
        for (int i = 0; i < int(lines.size()); ++i)
        {
            if (lines[size_t(i)] > text)
            {
                index = i;
                break;
            }
        }
    }
    const Color color = GetColor(2);
    ForEachInChain(
        [&](ListWidget& list)
        {
            const size_t at = std::min(size_t(index), list.lines.size());
            // The other columns get "-" as a placeholder to keep rows aligned; SetLine on each of
            // them can then fill in the real text at the returned index.
            list.lines.insert(list.lines.begin() + ptrdiff_t(at), &list == this ? text : L"-");
            const size_t colorAt = std::min(size_t(index), list.lineColors.size());
            list.lineColors.insert(list.lineColors.begin() + ptrdiff_t(colorAt), color);
            list.MarkDirty();
        });
    if (scrollbar != nullptr)
        scrollbar->SetMaxValue(double(lines.size()));
    return index;
}

void ListWidget::SetLine(int line, const std::wstring& text)
{
    if (!ValidLine(line))
        return;
    lines[size_t(line)] = text;
    MarkDirty();
}

int ListWidget::GetLineCount()
{
    return int(lines.size());
}

int ListWidget::GetLineIdx(const std::wstring& text)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return int(i);
    return -1;
}

void ListWidget::SetLineColorByText(const std::wstring& text, const Color& color)
{
    // An unknown text gives -1, which SetLineColor ignores.
    SetLineColor(GetLineIdx(text), color);
}

void ListWidget::SetLineColor(int line, const Color& color)
{
    if (!ValidLine(line))
        return;
    ForEachInChain(
        [&](ListWidget& list)
        {
            if (size_t(line) < list.lineColors.size())
                list.lineColors[size_t(line)] = color;
            list.MarkDirty();
        });
}

void ListWidget::RemoveLine(int line)
{
    if (!ValidLine(line))
        return;
    ForEachInChain(
        [line](ListWidget& list)
        {
            // Each vector is checked separately, since another column may hold fewer lines or
            // colours than this one.
            if (size_t(line) < list.lines.size())
                list.lines.erase(list.lines.begin() + line);
            if (size_t(line) < list.lineColors.size())
                list.lineColors.erase(list.lineColors.begin() + line);
            list.hiliteIdx = AfterRemoval(list.hiliteIdx, line);
            list.selectIdx = AfterRemoval(list.selectIdx, line);
            list.MarkDirty();
        });
    // A smaller maximum can pull the scroll value back, which the scrollbar then reports to its
    // listener.
    if (scrollbar != nullptr)
        scrollbar->SetMaxValue(double(lines.size()));
}

void ListWidget::RemoveAll()
{
    ForEachInChain(
        [](ListWidget& list)
        {
            list.lines.clear();
            list.lineColors.clear();
            list.hiliteIdx = -1;
            list.selectIdx = -1;
            list.MarkDirty();
        });
    if (scrollbar != nullptr)
        scrollbar->SetMaxValue(0);
}

int32_t ListWidget::GetOptimalWidth()
{
    int32_t widest = 0;
    if (font != nullptr)
        for (const std::wstring& line : lines)
            widest = std::max(widest, font->MeasureText(line));
    return widest + 16;
}

int32_t ListWidget::GetOptimalHeight()
{
    // The 8 pixels are the margins Resize takes off again: five 20-pixel lines give 108, which
    // makes a page of exactly 5. The max keeps a height of -1 from counting.
    return std::max(LineHeight(), 0) * int32_t(lines.size()) + 8;
}

// The line is not range-checked; one that matches no row, such as -1, simply clears the selection.
void ListWidget::SetSelect(int line)
{
    ForEachInChain(
        [line](ListWidget& list)
        {
            list.selectIdx = line;
            list.MarkDirty();
        });
}

void ListWidget::Draw(Graphics& graphics)
{
    const int32_t lineHeight = LineHeight();
    if (font != nullptr && lineHeight > 0 && !lines.empty())
    {
        // Rows at the edges may be partly scrolled out, so text is clipped to the margins, while
        // the selection bar may use the full width. Both passes are separate objects, leaving the
        // outline below free of their clips.
        Graphics textPass(graphics);
        textPass.SetTextFont(font);
        textPass.NarrowClip(4, 4, width - 8, height - 8);
        Graphics barPass(graphics);
        barPass.NarrowClip(0, 4, width, height - 8);
        const int first = std::max(int(position), 0);
        // The extra line covers partial rows at both ends: position 2.5 with a page of 4.6 reaches
        // to 7.1, so rows 2 to 7 are needed.
        const int last = std::min(first + int(pageSize) + 1, int(lines.size()) - 1);
        // Centres the text in a taller item: height 24 with a 16-pixel font shifts it down by 4.
        const int32_t textOffset = itemHeight == -1 ? 0 : (itemHeight - font->Height()) / 2;
        for (int i = first; i <= last; ++i)
        {
            const double lineY = (i - position) * lineHeight;
            const int32_t top = int32_t(lineY);
            if (i == selectIdx || (hiliteShowsSelection && i == hiliteIdx))
            {
                if (selectImage != nullptr)
                    textPass.DrawImageAt(selectImage, 0, top + 4);
                else
                {
                    barPass.SetDrawColor(GetColor(4));
                    barPass.FillRectangle(0, top + 4, width, lineHeight);
                }
            }
            // Hilite wins over selection, and both override the line's own colour. Entry 5 is read
            // only if present, as a list may have been given fewer colours.
            if (i == hiliteIdx)
                textPass.SetDrawColor(GetColor(3));
            else if (i == selectIdx && colors.size() >= 6)
                textPass.SetDrawColor(GetColor(5));
            else
                textPass.SetDrawColor(size_t(i) < lineColors.size() ? lineColors[size_t(i)]
                                                                    : GetColor(2));
            const std::wstring& line = lines[size_t(i)];
            const int32_t textWidth = font->MeasureText(line);
            // For a width of 200 and a text of 60, x is 4 when left-aligned, 70 when centred and
            // 136 when right-aligned.
            const int32_t textX = justify == 0   ? 4
                                  : justify == 1 ? (width - textWidth) / 2
                                                 : width - textWidth - 4;
            textPass.DrawText(line, textX, font->Ascent() + top + textOffset + 4);
        }
    }
    if (drawOutline)
    {
        graphics.SetDrawColor(GetColor(1));
        graphics.OutlineRectangle(0, 0, width - 1, height - 1);
    }
}

} // namespace Vorn
