/*
 * Moves text between the program and the system clipboard as UTF-8, keeping demo playback apart
 * from the live clipboard: copies are dropped while playing, and reads pass through
 * DemoSyncString.
 */
#include "framework/app/VornAppBase.h"

#include "platform/system/TextEncoding.h"

namespace Vorn
{

namespace
{

using namespace Platform;

} // namespace

// ---------------------------------------------------------------------------
// Clipboard

void VornAppBase::CopyToClipboard(const std::string& text)
{
    if (playing)
        return;
    windowSystem->SetClipboardText(Cp1251ToUtf8(text));
}

std::string VornAppBase::GetClipboardText()
{
    std::string text;
    // While playing, the live clipboard is still read after a user close or off the demo thread.
    if (!playing || closedByUser || !OnDemoThread())
        text = Utf8ToCp1251(windowSystem->GetClipboardText());
    DemoSyncString(text);
    return text;
}

void VornAppBase::CopyToClipboardW(const std::wstring& text)
{
    if (playing)
        return;
    windowSystem->SetClipboardText(WideToUtf8(text));
}

std::wstring VornAppBase::GetClipboardTextW()
{
    std::string text;
    if (!playing || closedByUser || !OnDemoThread())
        text = windowSystem->GetClipboardText();
    // Synced before widening, so the demo data is UTF-8 here but Windows-1251 in GetClipboardText.
    DemoSyncString(text);
    return Utf8ToWide(text);
}

} // namespace Vorn
