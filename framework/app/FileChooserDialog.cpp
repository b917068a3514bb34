/*
 * Shows one folder at a time in a list and walks from a start folder to a file. ShowFolder fills
 * entries and adds one list line for each in the same order, so a line number is also an index
 * into entries. Key presses and list clicks end in Select, which moves the selection, or in Open,
 * which shows another folder or stores the chosen path. Open then sets the dialog's result, which
 * ModalDialogLoop polls to know when to stop.
 */
#include "framework/app/FileChooserDialog.h"

#include "framework/app/ModalDialogLoop.h"
#include "framework/graphics/Font.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/SystemFontMaker.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/system/FolderWalk.h"
#include "platform/system/PathResolver.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"
#include "platform/window/VirtualKeys.h"

#include <algorithm>

namespace Vorn
{

namespace
{

namespace fs = std::filesystem;

constexpr int32_t kChooserWidth = 420;
constexpr int32_t kChooserHeight = 380;
constexpr int32_t kChooserListTop = 56;
constexpr int32_t kChooserInset = 24;
constexpr int32_t kScrollbarWidth = 16;

std::string NameOf(const fs::path& path)
{
    return path.filename().string();
}

// Names that fold alike count as equal here, and std::sort may leave them in either order.
bool ByFoldedName(const fs::path& a, const fs::path& b)
{
    return Platform::PathResolver::FoldName(NameOf(a)) <
           Platform::PathResolver::FoldName(NameOf(b));
}

} // namespace

FileChooserDialog::FileChooserDialog(const std::wstring& title, const fs::path& startFolder,
                                     const std::string& filePattern)
    : Dialog(nullptr, nullptr, 0, true, title, L"", L"", 0),
      font(SystemFontMaker::Make("Tahoma", 8)), start(startFolder.lexically_normal()),
      pattern(filePattern)
{
    // ShowFolder compares folders with start as paths, and a trailing slash would make them
    // differ, offering a way up at the start itself. A bare root has no relative part and stays as
    // it is.
    if (!start.has_filename() && start.has_relative_path())
        start = start.parent_path(); // "/data/" is "/data"
    dialogListener = nullptr;
    list = std::make_unique<ListWidget>(kListId, font.get(), this);
    scrollbar = std::make_unique<ScrollbarWidget>(kScrollbarId, list.get());
    list->scrollbar = scrollbar.get();
    AddWidget(list.get());
    AddWidget(scrollbar.get());
    Resize(0, 0, kChooserWidth, kChooserHeight);
    ShowFolder(start);
}

FileChooserDialog::~FileChooserDialog()
{
    // The widgets leave the dialog before the members that own them are destroyed, so the base
    // class is not left with dangling pointers.
    RemoveWidget(scrollbar.get());
    RemoveWidget(list.get());
}

void FileChooserDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    Dialog::Resize(newX, newY, newWidth, newHeight);
    if (!list)
        return;
    // At 420 x 380 the list is 420 - 48 - 16 = 356 wide and 380 - 56 - 24 = 300 high; the
    // scrollbar starts at x = 380 and ends 24 short of the right edge.
    const int32_t listWidth = newWidth - 2 * kChooserInset - kScrollbarWidth;
    const int32_t listHeight = newHeight - kChooserListTop - kChooserInset;
    list->Resize(kChooserInset, kChooserListTop, listWidth, listHeight);
    scrollbar->ResizeScrollbar(kChooserInset + listWidth, kChooserListTop, kScrollbarWidth,
                               listHeight);
}

void FileChooserDialog::AddedToManager(WidgetManager* newManager)
{
    Dialog::AddedToManager(newManager);
    // Focus goes to the dialog, not to the list, so that keys arrive at KeyDown here.
    newManager->SetFocus(this);
}

void FileChooserDialog::ShowFolder(const fs::path& shown)
{
    folder = shown;
    entries.clear();
    // A subfolder's path is its parent plus one name, so going up by parent_path leads back to
    // exactly start, where this entry is left out.
    if (folder != start)
        entries.push_back({folder.parent_path(), true});
    std::vector<fs::path> folders, files;
    std::vector<Platform::FolderWalk::Entry> listed;
    if (!Platform::FolderWalk::List(folder, Platform::FolderWalk::kMaxEntries, listed))
        Platform::WarningOutput::Write(folder.string() + ": more than " +
                                       std::to_string(Platform::FolderWalk::kMaxEntries) +
                                       " entries; the chooser lists that many");
    for (const Platform::FolderWalk::Entry& entry : listed)
    {
        // This also drops "." and "..", which would otherwise offer a second way up, past the
        // start.
        if (entry.name.empty() || entry.name[0] == '.')
            continue;
        if (entry.folder)
            folders.push_back(folder / entry.name);
        else if (Platform::PathResolver::NameMatches(entry.name, pattern))
            files.push_back(folder / entry.name);
    }
    std::sort(folders.begin(), folders.end(), ByFoldedName);
    std::sort(files.begin(), files.end(), ByFoldedName);
    for (const fs::path& path : folders)
        entries.push_back({path, true});
    for (const fs::path& path : files)
        entries.push_back({path, false});

    list->RemoveAll();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const bool up = i == 0 && folder != start;
        const std::wstring name = Platform::Utf8ToWide(NameOf(entries[i].path));
        list->AddLine(up ? L"../" : entries[i].isFolder ? name + L"/" : name, false);
    }
    // Back to the top first, since Select scrolls no further than it must. An empty folder selects
    // -1, meaning no line.
    scrollbar->SetValue(0);
    Select(entries.empty() ? -1 : 0);
}

void FileChooserDialog::Select(int line)
{
    list->SetSelect(line);
    if (line < 0)
        return;
    // The selected line stays in view.
    const int page = std::max(int(list->pageSize), 1);
    if (line < int(scrollbar->value))
        scrollbar->SetValue(line);
    else if (line >= int(scrollbar->value) + page)
        scrollbar->SetValue(line - page + 1);
}

void FileChooserDialog::Open(int line)
{
    if (line < 0 || line >= int(entries.size()))
        return;
    // A copy, because ShowFolder clears entries and a reference into them would dangle.
    const Entry entry = entries[size_t(line)];
    if (entry.isFolder)
    {
        ShowFolder(entry.path);
        return;
    }
    chosen = entry.path;
    result = ModalDialogLoop::kOk;
}

void FileChooserDialog::KeyDown(uint32_t key)
{
    const int last = int(entries.size()) - 1;
    const int page = std::max(int(list->pageSize), 1);
    const int at = list->selectIdx;
    switch (key)
    {
    case Platform::VKey::Return:
        Open(at);
        return;
    case Platform::VKey::Up:
        Select(std::max(at - 1, 0));
        break;
    case Platform::VKey::Down:
        Select(std::min(at + 1, last));
        break;
    case Platform::VKey::Prior:
        Select(std::max(at - page, 0));
        break;
    case Platform::VKey::Next:
        Select(std::min(at + page, last));
        break;
    case Platform::VKey::Home:
        Select(std::min(0, last));
        break;
    case Platform::VKey::End:
        Select(last);
        break;
    default:
        Dialog::KeyDown(key);
        return;
    }
    MarkDirty();
}

void FileChooserDialog::ListItemClicked(int id, int line, int clickCount)
{
    Select(line);
    if (clickCount == 2)
        Open(line);
}

} // namespace Vorn
