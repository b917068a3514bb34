/*
 * Keeps the dialogs on screen by id. The map dialogs finds a dialog for an id and dialogOrder
 * keeps the order of adding; both change together with the widget tree and its modal layers. One
 * dialog may be entered under several ids, so it is deleted when its last entry goes. Removal
 * hands the widget to the deferred deletes of the main loop, because the code asking for it may be
 * running inside that very dialog.
 */
#include "framework/app/VornAppBase.h"

#include <algorithm>
#include <vector>

namespace Vorn
{

// ---------------------------------------------------------------------------
// Dialogs

Dialog* VornAppBase::MakeDialog(int id, bool modal, const std::wstring& header,
                                const std::wstring& lines, const std::wstring& footer,
                                int buttonMode)
{
    return widgetManager->NewDialog(id, modal, header, lines, footer, buttonMode);
}

Dialog* VornAppBase::ShowDialog(int id, bool modal, const std::wstring& header,
                                const std::wstring& lines, const std::wstring& footer,
                                int buttonMode)
{
    // The old dialog goes before the new one is made, so MakeDialog does not run while another
    // dialog still holds the id.
    RemoveDialogById(id);
    Dialog* dialog = MakeDialog(id, modal, header, lines, footer, buttonMode);
    AddDialogWithId(id, dialog);
    return dialog;
}

Dialog* VornAppBase::FindDialog(int id)
{
    const auto found = dialogs.find(id);
    return found != dialogs.end() ? found->second : nullptr;
}

void VornAppBase::AddDialog(Dialog* dialog)
{
    if (dialog != nullptr)
        AddDialogWithId(widgetManager->DialogId(dialog), dialog);
}

void VornAppBase::AddDialogWithId(int id, Dialog* dialog)
{
    if (dialog == nullptr)
        return;
    // The dialog already shown under the id is replaced and deleted, unless it is this one.
    if (FindDialog(id) == dialog)
        RemoveDialogEx(id, true, false);
    else
        RemoveDialogById(id);
    WidgetManager& tree = *widgetManager;
    // A width of 0 means nobody has sized the dialog yet. It gets half the application's width,
    // centred, with its top at a fifth of the height: at 640 x 480 it is 320 wide and stands at
    // 160, 96.
    if (tree.DialogWidth(dialog) == 0)
    {
        const int w = width / 2;
        tree.ResizeDialog(dialog, (width - w) / 2, height / 5, w,
                          tree.DialogPreferredHeight(dialog, w));
    }
    dialogs[id] = dialog;
    dialogOrder.push_back(dialog);
    tree.AddWidget(tree.DialogWidget(dialog));
    if (tree.IsModalDialog(dialog))
    {
        // The layer is pushed once the widget is in the tree, and the hook runs after that.
        // Removal calls its hook before the pop, so both hooks see the modal layer in place.
        tree.PushModalLayer(tree.DialogWidget(dialog));
        OnModalDialogAdded();
    }
}

bool VornAppBase::RemoveDialog(Dialog* dialog)
{
    return dialog != nullptr && RemoveDialogById(widgetManager->DialogId(dialog));
}

bool VornAppBase::RemoveDialogById(int id)
{
    return RemoveDialogEx(id, true, true);
}

// Returns false for an unknown id. With both flags false the widget stays in the tree and just the
// entries and the modal layer go; doDelete takes the widget out of the tree even when removeWidget
// is false.
bool VornAppBase::RemoveDialogEx(int id, bool removeWidget, bool doDelete)
{
    const auto found = dialogs.find(id);
    if (found == dialogs.end())
        return false;
    Dialog* dialog = found->second;
    // A dialog entered under two ids is in the list twice. One entry is erased here, and the other
    // stays for the remaining id.
    const auto ordered = std::find(dialogOrder.begin(), dialogOrder.end(), dialog);
    if (ordered != dialogOrder.end())
        dialogOrder.erase(ordered);
    // Erased before the IsDialogShown test below, which must find the dialog's other ids and not
    // the one being removed.
    dialogs.erase(found);
    WidgetManager& tree = *widgetManager;
    Widget* widget = tree.DialogWidget(dialog);
    if (removeWidget || doDelete)
        tree.RemoveWidget(widget);
    if (tree.IsModalDialog(dialog))
    {
        OnModalDialogRemoved();
        tree.PopModalLayer(widget);
    }
    // A dialog still shown under another id lives on for that entry.
    if (doDelete && widget != nullptr && !IsDialogShown(dialog))
        DeferDeleteWidget(widget);
    return true;
}

int VornAppBase::GetDialogCount()
{
    return static_cast<int>(dialogs.size());
}

bool VornAppBase::IsDialogShown(const Dialog* dialog) const
{
    for (const auto& entry : dialogs)
        if (entry.second == dialog)
            return true;
    return false;
}

void VornAppBase::DeleteAllDialogs()
{
    // Collects each dialog once, since deleting one that is shown under two ids twice would free
    // it twice. The map and the list are emptied before the deletions, so no lookup made during
    // them can reach a deleted dialog.
    std::vector<Dialog*> shown;
    for (const auto& entry : dialogs)
        if (std::find(shown.begin(), shown.end(), entry.second) == shown.end())
            shown.push_back(entry.second);
    dialogs.clear();
    dialogOrder.clear();
    for (Dialog* dialog : shown)
    {
        Widget* widget = widgetManager->DialogWidget(dialog);
        widgetManager->RemoveWidget(widget);
        widgetManager->DeleteWidget(widget);
    }
    // Deletions still waiting for a loop level end with the application.
    loopDepth = 0;
    // With loopDepth at 0, every waiting entry meets the test for being due, as no recorded depth
    // is below 0.
    ProcessDeferredDeletes();
}

} // namespace Vorn
