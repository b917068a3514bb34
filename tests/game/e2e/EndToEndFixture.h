#pragma once

#include "GameDriver.h"

#include "tests/platform/system/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace VornTest
{

// The generated sample data of the build tree (paths given by the build).
class EndToEndTest : public ::testing::Test
{
protected:
    // dataFolder: the game's data, by default the build's sample data.
    explicit EndToEndTest(const std::string& dataFolder = kDataFolder)
        : home((std::filesystem::path(testing::TempDir()) /
                ("tavik_e2e_" + std::to_string(getpid())))
                   .string()),
          driver(dataFolder, home)
    {
        // Only the fresh-start tests look at the preload; the others load what they draw.
        driver.SetPreload(false);
    }
    ~EndToEndTest() override
    {
        // Quitting saves the profile: it must not outlive the folder for the next test.
        driver.Quit();
        std::error_code error;
        std::filesystem::remove_all(home, error);
    }

    static int PicturesUnder(const std::filesystem::path& folder)
    {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            count +=
                name.find(".png") != std::string::npos || name.find(".jpg") != std::string::npos;
        }
        return count;
    }

    // The chapter's start fixture, made by the generator.
    static std::filesystem::path StartSave(const std::string& chapter)
    {
        return std::filesystem::path(VORN_SAMPLE_SCENARIO).parent_path() / "saves" / chapter /
               "save.dat";
    }
    // Where the game reads the player's save.dat.
    std::filesystem::path SavePath() const
    {
        return std::filesystem::path(home) / "share" / "Tavik" / "save.dat";
    }

    // The chapter's start fixture becomes the player's save.dat.
    void SeedSave(const std::string& chapter) const
    {
        std::filesystem::create_directories(SavePath().parent_path());
        std::filesystem::copy_file(StartSave(chapter), SavePath(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static constexpr const char* kDataFolder = VORN_SAMPLE_DATA;
    // A test that asks for the software screen asks for its own games only.
    const ScopedVariable screenshots{"VORN_E2E_SCREENSHOTS", std::getenv("VORN_E2E_SCREENSHOTS")};
    std::string home;
    VornTest::GameDriver driver;
};

} // namespace VornTest
