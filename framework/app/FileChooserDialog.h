#pragma once

#include "framework/widgets/Dialog.h"
#include "framework/widgets/ListListener.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class Font;
class ListWidget;
class ScrollbarWidget;

// Chooses a file below a start folder. Each folder lists "../" (below the start only), its
// subfolders ("name/") and the files whose names match the pattern ("*.xml"), each group
// sorted by name; hidden entries are left out. Enter or a double click on a line enters the
// folder or chooses the file and ends the dialog; the arrow, Home and End keys move the
// selection. Run with ModalDialogLoop, whose Escape cancels.
class FileChooserDialog : public Dialog, public ListListener
{
public:
    static constexpr int kListId = 100;
    static constexpr int kScrollbarId = 101;

    FileChooserDialog(const std::wstring& title, const std::filesystem::path& startFolder,
                      const std::string& pattern);
    ~FileChooserDialog() override;

    using Dialog::Resize;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void AddedToManager(WidgetManager* newManager) override;
    void KeyDown(uint32_t key) override;
    void ListItemClicked(int id, int line, int clickCount) override;

    // Enters the line's folder or chooses its file.
    void Open(int line);
    ListWidget& List() { return *list; }
    const std::filesystem::path& Folder() const { return folder; }
    // The file chosen; empty until one is.
    const std::filesystem::path& Chosen() const { return chosen; }

private:
    struct Entry
    {
        std::filesystem::path path;
        bool isFolder;
    };

    void ShowFolder(const std::filesystem::path& shown);
    void Select(int line);

    std::unique_ptr<Font> font;
    std::unique_ptr<ListWidget> list;
    std::unique_ptr<ScrollbarWidget> scrollbar;
    std::filesystem::path start;
    std::string pattern;
    std::filesystem::path folder;
    std::vector<Entry> entries;
    std::filesystem::path chosen;
};

} // namespace Vorn
