/*
 * Swaps the sink of WarningOutput for one that appends to a vector, and puts the previous sink
 * back on destruction. Nested captures must therefore end in reverse order.
 */
#pragma once

#include "platform/system/WarningOutput.h"

#include <string>
#include <vector>

// Collects the one-line warnings given while it lives, instead of printing them.
class WarningCapture
{
public:
    WarningCapture()
    {
        mPrevious = Vorn::Platform::WarningOutput::SetSink([this](const std::string& line)
                                                           { lines.push_back(line); });
    }
    ~WarningCapture() { Vorn::Platform::WarningOutput::SetSink(std::move(mPrevious)); }
    // The sink holds this object's address, so the object must stay in place.
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    std::vector<std::string> lines;

private:
    Vorn::Platform::WarningOutput::Sink mPrevious;
};
