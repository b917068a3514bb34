// Reads the input as a kept-progress file ("kept.dat"), writes what it holds back and reads
// that again: the second reading must find no damage and give the same players and bytes.
#include "game/story/KeptProgressFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string problem;
    std::string note;
    const Vorn::KeptProgressFile::Players players = Vorn::KeptProgressFile::Deserialize(
        std::string(reinterpret_cast<const char*>(data), size), problem, &note);
    if (!problem.empty() && !players.empty())
        std::abort();
    const std::string written = Vorn::KeptProgressFile::Serialize(players);
    const Vorn::KeptProgressFile::Players again =
        Vorn::KeptProgressFile::Deserialize(written, problem, &note);
    if (!problem.empty() || !note.empty() || again.size() > players.size() ||
        Vorn::KeptProgressFile::Serialize(again) != written)
        std::abort();
    return 0;
}
