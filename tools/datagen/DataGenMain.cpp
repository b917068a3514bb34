// datagen: makes the game's sample data tree from the story definitions of sample/ (the
// game's tavik-datalint then checks it).
//
//   datagen <sample folder> <data folder> <manifest file> <scenario file>
//
// Beside the scenario file, saves/<chapter>/save.dat holds each chapter's start fixture.
//
// The data folder is emptied first, so the tree holds exactly what sample/ defines. Exit
// status 1 (with the reasons on stderr) when a definition is malformed or a file cannot be
// written.

#include "tools/datagen/DataGenerator.h"
#include "tools/datagen/TextFile.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: datagen <sample> <data> <manifest> <scenario>\n");
        return 2;
    }
    const std::string data = std::filesystem::absolute(argv[2]).string();
    std::error_code error;
    std::filesystem::remove_all(data, error);
    std::filesystem::create_directories(data, error);

    const std::string encoder =
        (std::filesystem::absolute(argv[0]).parent_path() / "datagen-ogg").string();
    DataGen::DataGenerator generator(argv[1], data, encoder);
    const bool generated = generator.Run();
    for (const std::string& message : generator.Errors())
        std::fprintf(stderr, "datagen: %s\n", message.c_str());
    if (!generated)
        return 1;

    if (!generator.GetManifest().Write(argv[3]) ||
        !DataGen::TextFile::Write(argv[4], generator.Scenario()))
        return 1;
    const std::filesystem::path saves = std::filesystem::path(argv[4]).parent_path() / "saves";
    std::filesystem::remove_all(saves, error);
    for (const auto& [chapter, bytes] : generator.Saves())
        if (!DataGen::TextFile::Write((saves / chapter / "save.dat").string(), bytes))
            return 1;
    std::printf("datagen: %zu files\n", generator.GetManifest().Data().files.size());
    return 0;
}
