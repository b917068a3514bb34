#pragma once

#include "Scenario.h"

namespace VornTest
{

// Scenario steps that play the sort-stones and decode boards and wait for a skip button.
namespace MiniGameSteps
{

// <step do="wait_skip" id="N"/>: the clock runs on without drawing until the board's skip
// button N unlocks (at most 130 s), then it is clicked.
std::string WaitSkip(Scenario& s, const Vorn::XmlNode& step);
// <step do="sort_stones" count="N"/>: every stone (or the first N) carried onto its outline as
// the outlines are dealt.
std::string SortStones(Scenario& s, const Vorn::XmlNode& step);
// <step do="decode_keys" letters="a b c"/>: the keys pressed in turn until the word is found.
std::string DecodeKeys(Scenario& s, const Vorn::XmlNode& step);

} // namespace MiniGameSteps

} // namespace VornTest
