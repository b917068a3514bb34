/*
 * Stands in for the game application in tests of menus, dialogs and boards, with a real widget
 * manager and profile store beneath it. Front-end code calls the fake directly, while code of the
 * board base reaches it through a second host that forwards to it, so the sounds and level
 * switches of both land in the same lists. A test acts through clicks, typed text or public
 * fields, advances time with Step(), and then reads what was recorded. Dialogs handed over belong
 * to the fake, which takes them off the screen at once but deletes them only between updates.
 */
#pragma once

#include "tests/game/story/FakeProfileHost.h"
#include "tests/game/story/FakeStory.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/frontend/FrontEndHost.h"
#include "game/services/SoundPlayer.h"
#include "game/story/ProfileManager.h"
#include "tests/framework/widgets/TestWidgetHost.h"
#include "tests/framework/widgets/WidgetTestKit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// Only declared here: the fake holds the board host by value, so that class must be complete
// first, and its members that reach into the fake are defined after both.
class FakeFrontEndHost;

// The board base's view of the fake application: its sounds, level switches, focus and
// dialog table are the fake's. Installed as the boards' host while the fake lives.
class FakeFrontEndBoardHost : public Vorn::BoardHost, public Vorn::SoundPlayer
{
public:
    // Runs while the fake is still being built, so it may only bind the references and not use
    // what they refer to.
    explicit FakeFrontEndBoardHost(FakeFrontEndHost& front) : front(front), story(*this) {}

    Vorn::StoryServices& Story() override { return story; }
    Vorn::UserProfile* ActiveProfile() override;
    void SaveProfiles() override {}
    std::wstring GetText(int id) override;
    Vorn::Image* GetImage(const std::string& path, bool report) override;
    Vorn::ImageFont* SimpleFont() override { return nullptr; }
    Vorn::SoundPlayer& Sounds() override { return *this; }
    void ReleaseFinishedSounds() override {}
    void PlayMusic(const std::string& path) override {}
    void SetCursorImage(int cursor, Vorn::Image* image) override {}
    void SetCursorIfCustom(int cursor) override {}
    bool HasFocus() override;
    int MouseX() override { return 0; }
    int MouseY() override { return 0; }
    bool IsFocusWidget(const Vorn::Widget* widget) override;
    Vorn::CBaseBoard* CurrentBoard() override { return nullptr; }
    Vorn::Dialog* FindDialog(int id) override;
    void AddDialog(int id, Vorn::Dialog* dialog) override;
    void RemoveDialog(Vorn::Dialog* dialog) override;

    void PlaySound(const std::string& path, bool looping) override;
    void StopSound(const std::string& path) override {}
    bool IsSoundPlaying(const std::string& path) const override { return false; }

private:
    // Level switches of the board base go to the fake's list.
    class SwitchingStory : public FakeStory
    {
    public:
        explicit SwitchingStory(FakeFrontEndBoardHost& host) : host(host) {}
        void ChangeLevel(const std::string& levelPath) override;

    private:
        FakeFrontEndBoardHost& host;
    };

    FakeFrontEndHost& front;
    SwitchingStory story;
};

// The game application as the front end sees it: a real widget manager of 1024 x 768 with a
// dialog table like the application's, an in-memory profile store, pictures made on demand
// (100 x 40 unless sized, none for the paths listed as missing) and a font of fixed metrics.
// It records sounds, level switches and settings; Step() runs one update as the main loop
// does, deleting the dialogs removed during it afterwards.
class FakeFrontEndHost : public Vorn::FrontEndHost
{
public:
    // Members are built in the order of their declaration, so the widget host and the profile host
    // exist before the manager and the store that receive their addresses.
    FakeFrontEndHost() : widgets(&widgetHost), profiles(&profileHost, ""), boardHost(*this)
    {
        // There is a single current board host, so two fakes must not live at the same time: the
        // second would take the place over, and whichever died first would clear it for both.
        Vorn::BoardHost::SetCurrent(&boardHost);
        widgets.width = kScreenWidth;
        widgets.height = kScreenHeight;
        texts = {{204, L"Hello, %s!"}, {205, L"Welcome"}, {210, L"Delete %s?"},
                 {211, L"Name taken"}, {212, L"Player"},  {230, L"Loading"}};
        // A size counts only when a picture is first asked for; changing an entry later does not
        // resize a picture already made.
        sizes = {{"images/interface/create_user_dialog/dialog_form", {400, 260}},
                 {"images/interface/user_manager_dialog/dialog_form", {420, 300}},
                 {"images/interface/settings/dialog_form", {420, 320}},
                 {"images/interface/settings/scroll", {200, 20}},
                 {"images/interface/user_manager_dialog/traveler", {20, 20}},
                 {"images/interface/settings/button_left", {20, 20}},
                 {"images/interface/settings/button_right", {20, 20}},
                 {"images/interface/user_manager_dialog/button_up", {20, 20}},
                 {"images/interface/user_manager_dialog/button_down", {20, 20}}};
    }
    ~FakeFrontEndHost() override
    {
        // Drop() leaves the table alone, so walking it here is sound. The deletions happen in this
        // body because the widget manager and the pictures are still alive; the members go only
        // after it.
        for (const auto& [id, dialog] : dialogs)
            Drop(dialog);
        DeletePending();
        Vorn::BoardHost::SetCurrent(nullptr);
    }

    std::wstring GetText(int id) const override
    {
        const auto found = texts.find(id);
        // An id without an entry reads as empty text, so a test that needs a certain string has to
        // put it into the table first.
        return found == texts.end() ? std::wstring() : found->second;
    }
    Vorn::Image* GetImage(const std::string& path, bool report) override
    {
        // Looked at before the stored pictures, so a path added to the missing set later gives
        // null even if its picture was made earlier.
        if (missing.count(path))
        {
            // Adds one only when the caller asked for a report, so silent lookups of missing
            // pictures leave the count as it was.
            reported += report;
            return nullptr;
        }
        // One picture is kept for each path, so repeated lookups give the same pointer and tests
        // can tell pictures apart by address. The fake keeps ownership.
        auto& image = images[path];
        if (!image)
        {
            const auto size = sizes.find(path);
            image = std::make_unique<Vorn::MemoryImage>();
            image->Allocate(size == sizes.end() ? 100 : size->second.first,
                            size == sizes.end() ? 40 : size->second.second);
        }
        return image.get();
    }
    Vorn::Font* SimpleFont() override { return &font; }
    void PlaySound(const std::string& path, bool looping) override { sounds.push_back(path); }
    Vorn::ProfileManager& Profiles() override { return profiles; }
    bool IsActive() override { return active; }
    // Only notes the request: the board that made it stays on screen and goes on updating, which
    // lets a test check that it does not ask twice.
    void ChangeLevel(const std::string& levelPath) override { levels.push_back(levelPath); }
    void RequestShutdown() override { ++shutdowns; }
    int GetLoadedImageCount() const override { return loadedImages; }

    Vorn::Dialog* FindGameDialog(int id) override
    {
        const auto found = dialogs.find(id);
        return found == dialogs.end() ? nullptr : found->second;
    }
    void AddGameDialog(int id, Vorn::Dialog* dialog) override
    {
        // An id holds one dialog. The old one has to leave through RemoveGameDialog() first, as
        // overwriting its entry would lose the only pointer through which it gets deleted.
        if (Vorn::Dialog* old = FindGameDialog(id))
            RemoveGameDialog(old);
        dialogs[id] = dialog;
        widgets.AddWidget(dialog);
        widgets.PushModalLayer(dialog);
        widgets.SetFocus(dialog);
    }
    void RemoveGameDialog(Vorn::Dialog* dialog) override
    {
        // Searches by pointer, as the caller does not pass the id. A dialog that is not in the
        // table, for example one removed before, is ignored and so is not queued for deletion
        // twice.
        for (auto it = dialogs.begin(); it != dialogs.end(); ++it)
            if (it->second == dialog)
            {
                // Erasing invalidates the iterator, so the loop must not go on after it.
                dialogs.erase(it);
                Drop(dialog);
                return;
            }
    }

    double GetSfxVolume() override { return sfxVolume; }
    double GetMusicVolume() override { return musicVolume; }
    void SetSfxVolume(double volume) override { sfxVolume = volume; }
    void SetMusicVolume(double volume) override { musicVolume = volume; }
    bool IsWindowed() const override { return windowed; }
    void SwitchWindowed(bool wantWindowed) override
    {
        // Noted even when the switch is then refused, so a test can see the request and the
        // unchanged mode side by side.
        switchRequests.push_back(wantWindowed);
        if (!refuseModeSwitch)
            windowed = wantWindowed;
    }
    bool CustomCursorsOn() const override { return customCursors; }
    void SetCustomCursors(bool on) override { customCursors = on; }

    // One update of the main loop.
    void Step()
    {
        // A dialog may ask for its own removal while it is being updated, so the deletion waits
        // until this call has returned.
        widgets.UpdateFrame();
        DeletePending();
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    // Updates until no dialog animates; at most the given count.
    template <typename Done> bool StepUntil(Done done, int maxSteps = 200)
    {
        // The condition is tested before the first update, so nothing runs if it holds already,
        // and once more after the last one, so success on the final step still counts.
        for (int i = 0; i < maxSteps && !done(); ++i)
            Step();
        return done();
    }
    // A click (press and release) at a screen point, with the mouse moved there first.
    void Click(int x, int y)
    {
        widgets.MouseMove(x, y);
        widgets.MouseDown(x, y, 1);
        widgets.MouseUp(x, y, 1);
    }
    void ClickCentre(const Vorn::Widget& widget)
    {
        const Vorn::WidgetPoint origin = widget.GetAbsolutePosition();
        // Uses the place on the screen, not the one within the parent: a 100 x 40 widget at (35,
        // 700) is clicked at (85, 720).
        Click(origin.x + widget.width / 2, origin.y + widget.height / 2);
    }
    void Type(const std::wstring& text)
    {
        for (wchar_t c : text)
            widgets.KeyChar(c);
    }
    // Gives null both when no dialog has the id and when the one that has it is of another class.
    template <typename T> T* Dialog(int id) { return dynamic_cast<T*>(FindGameDialog(id)); }
    int Count(const std::string& sound) const
    {
        return int(std::count(sounds.begin(), sounds.end(), sound));
    }

    TestWidgetHost widgetHost;
    Vorn::WidgetManager widgets;
    FakeProfileHost profileHost;
    Vorn::ProfileManager profiles;
    FixedFont font;
    std::map<int, std::wstring> texts;
    std::map<std::string, std::pair<int, int>> sizes;
    std::set<std::string> missing;
    int reported = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> levels;
    int shutdowns = 0;
    int loadedImages = 0;
    // Read by the front end as the active window and by the board base as the focus, so one change
    // reaches both.
    bool active = true;
    double sfxVolume = 0.5;
    double musicVolume = 0.5;
    bool windowed = true;
    bool refuseModeSwitch = false;
    std::vector<bool> switchRequests;
    bool customCursors = false;
    FakeFrontEndBoardHost boardHost;

private:
    // Takes the dialog off the screen and queues it; the caller has to deal with its table entry.
    void Drop(Vorn::Dialog* dialog)
    {
        widgets.RemoveWidget(dialog);
        widgets.PopModalLayer(dialog);
        pending.push_back(dialog);
    }
    void DeletePending()
    {
        // The list is emptied afterwards, or the next update would delete the same dialogs again.
        for (Vorn::Dialog* dialog : pending)
            delete dialog;
        pending.clear();
    }

    std::map<std::string, std::unique_ptr<Vorn::MemoryImage>> images;
    std::map<int, Vorn::Dialog*> dialogs;
    std::vector<Vorn::Dialog*> pending;
};

// These definitions are inline because several source files may include this header, and the
// linker would otherwise find each function more than once.
inline Vorn::UserProfile* FakeFrontEndBoardHost::ActiveProfile()
{
    return front.profiles.GetActiveProfile();
}
inline std::wstring FakeFrontEndBoardHost::GetText(int id)
{
    return front.GetText(id);
}
inline Vorn::Image* FakeFrontEndBoardHost::GetImage(const std::string& path, bool report)
{
    return front.GetImage(path, report);
}
inline bool FakeFrontEndBoardHost::HasFocus()
{
    return front.active;
}
inline bool FakeFrontEndBoardHost::IsFocusWidget(const Vorn::Widget* widget)
{
    return front.widgets.focusWidget == widget;
}
inline Vorn::Dialog* FakeFrontEndBoardHost::FindDialog(int id)
{
    return front.FindGameDialog(id);
}
inline void FakeFrontEndBoardHost::AddDialog(int id, Vorn::Dialog* dialog)
{
    front.AddGameDialog(id, dialog);
}
inline void FakeFrontEndBoardHost::RemoveDialog(Vorn::Dialog* dialog)
{
    front.RemoveGameDialog(dialog);
}
inline void FakeFrontEndBoardHost::PlaySound(const std::string& path, bool looping)
{
    front.PlaySound(path, looping);
}
inline void FakeFrontEndBoardHost::SwitchingStory::ChangeLevel(const std::string& levelPath)
{
    // A nested class may use the private reference of the class around it, which is how the story
    // reaches the fake.
    host.front.ChangeLevel(levelPath);
}

} // namespace VornTest
