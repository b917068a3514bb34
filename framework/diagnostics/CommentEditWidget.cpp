/*
 * Caps a text field at the upload's comment length and accepts characters from space upward,
 * except 0x7F.
 */
#include "framework/diagnostics/CommentEditWidget.h"

#include "framework/diagnostics/CrashUpload.h"

namespace Vorn
{

CommentEditWidget::CommentEditWidget(int id, EditListener* listener) : EditWidget(id, listener)
{
    maxChars = int(CrashUpload::kMaxCommentLength);
}

bool CommentEditWidget::IsWordChar(wchar_t character)
{
    return character >= 0x20 && character != 0x7F;
}

} // namespace Vorn
