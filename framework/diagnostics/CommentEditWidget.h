#pragma once

#include "framework/widgets/EditWidget.h"

namespace Vorn
{

// The crash report's comment box: a text field that takes every printable character
// (the plain field takes word characters only), up to the comment's limit.
class CommentEditWidget : public EditWidget
{
public:
    CommentEditWidget(int id, EditListener* listener);

    bool IsWordChar(wchar_t character) override;
};

} // namespace Vorn
