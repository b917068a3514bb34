#pragma once

#include <string>

namespace Vorn
{

// Told when Enter is pressed in an edit field; may veto keys, pasted characters and
// every resulting text.
class EditListener
{
public:
    virtual ~EditListener() = default;
    virtual void EditTextEntered(int id, const std::wstring& text) {}
    virtual bool EditAllowKey(int id, int key) { return true; }
    virtual bool EditAllowChar(int id, wchar_t character) { return true; }
    virtual bool EditAllowText(int id, const std::wstring& text) { return true; }
};

} // namespace Vorn
