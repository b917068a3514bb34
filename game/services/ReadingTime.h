#pragma once

#include <string>

namespace Vorn
{

// How long a text the game shows for a moment stays to be read: at least five seconds, longer
// for a long text (two seconds before the first word is read, then fifteen letters a second).
class ReadingTime
{
public:
    static constexpr float kShortest = 5.0f;
    static constexpr float kBeforeReading = 2.0f;
    static constexpr float kCharsPerSecond = 15.0f;

    // Seconds the text stays fully shown.
    static float Of(const std::wstring& text);
};

} // namespace Vorn
