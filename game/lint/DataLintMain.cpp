// tavik-datalint: checks a generated data tree against the game's own rules.
//
//   tavik-datalint <data folder> <manifest file> <stamp file>
//
// Writes the stamp file when every rule passes; otherwise prints the failures on stderr and
// exits with status 1, so a missing or malformed file stops the build.

#include "game/lint/DataLint.h"
#include "game/lint/LintManifest.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: tavik-datalint <data folder> <manifest> <stamp>\n");
        return 2;
    }
    Vorn::LintManifest manifest;
    if (std::string problem; !manifest.Read(argv[2], &problem))
    {
        std::fprintf(stderr, "tavik-datalint: cannot read the manifest: %s\n", problem.c_str());
        return 1;
    }
    Vorn::DataLint lint(argv[1], manifest);
    const bool clean = lint.Run();
    for (const std::string& message : lint.Errors())
        std::fprintf(stderr, "tavik-datalint: %s\n", message.c_str());
    if (!clean)
        return 1;
    std::ofstream(argv[3]) << "clean\n";
    return 0;
}
