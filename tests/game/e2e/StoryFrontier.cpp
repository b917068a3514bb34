/*
 * Hands out waiting states from an ordered set; Take needs a frontier that is not empty.
 */
#include "StoryFrontier.h"

namespace VornTest
{

void StoryFrontier::Add(size_t state, size_t progress)
{
    waiting.insert({progress, added++, state});
}

size_t StoryFrontier::Take()
{
    const size_t state = waiting.begin()->state;
    waiting.erase(waiting.begin());
    return state;
}

} // namespace VornTest
