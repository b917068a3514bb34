/*
 * Carries out a StoryChange as one call on StoryServices, picked by its kind; the cause plays no
 * part here, and the value counts for SetFlag alone.
 */
#include "game/story/StoryChange.h"

#include "game/story/StoryServices.h"

namespace Vorn
{

void ApplyStoryChange(StoryServices& story, const StoryChange& change)
{
    switch (change.kind)
    {
    case StoryChange::DisableZone:
        story.DisableZone(change.name);
        break;
    case StoryChange::EnableZone:
        story.EnableZone(change.name);
        break;
    case StoryChange::UnlockZone:
        story.UnlockZone(change.name);
        break;
    case StoryChange::SetFlag:
        story.SetFlag(change.name, change.value);
        break;
    }
}

} // namespace Vorn
