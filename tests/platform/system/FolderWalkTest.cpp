/*
 * Checks the order in which a folder walk meets its entries, and the ways it ends: done, full or
 * stopped. Walked gathers the entries into a list that the tests compare, and hands the outcome
 * back through its result parameter.
 */
#include "platform/system/FolderWalk.h"

#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Vorn::Platform::FolderWalk;

namespace
{

// The walk's entries as "relative" for files and "relative/" for folders, in the order met.
std::vector<std::string> Walked(const fs::path& start, FolderWalk::Result& result,
                                size_t maxEntries = FolderWalk::kMaxEntries,
                                const FolderWalk::Stopped& stopped = {})
{
    std::vector<std::string> met;
    result = FolderWalk::Walk(
        start,
        [&](const FolderWalk::Entry& entry)
        {
            met.push_back(entry.relative + (entry.folder ? "/" : ""));
            // Returning true lets the walk go on, so it ends by itself, at its bound or through
            // stopped.
            return true;
        },
        stopped, maxEntries);
    return met;
}

TEST(FolderWalkTest, EachFolderIsEnteredOnceHoweverManyLinksLeadToIt)
{
    TempFolder tree;
    tree.MakeFile("b/picture.png");
    tree.MakeFile("a/picture.png");
    fs::create_directory_symlink("..", tree.Path() / "b/up");        // back to the start
    // "a" comes first by name, so b's contents are met through a/sibling; b itself is later listed
    // but not entered again. Likewise a/sibling/up leads to the start, already entered, and is
    // just listed.
    fs::create_directory_symlink("../b", tree.Path() / "a/sibling"); // to a folder met later
    fs::create_symlink("missing", tree.Path() / "a/dangling");
    FolderWalk::Result result;
    EXPECT_EQ(Walked(tree.Path(), result),
              (std::vector<std::string>{"a/", "a/dangling", "a/picture.png", "a/sibling/",
                                        "a/sibling/picture.png", "a/sibling/up/", "b/"}));
    EXPECT_EQ(result, FolderWalk::Result::Done);
}

TEST(FolderWalkTest, AWalkEndsAtItsBoundOfEntriesOrWhenStopped)
{
    TempFolder tree;
    for (const char* file : {"a/1", "a/2", "a/3", "b/1", "b/2"})
        tree.MakeFile(file);
    FolderWalk::Result result;
    // Two folders and five files make seven entries, so a bound of seven is reached but not
    // passed.
    EXPECT_EQ(Walked(tree.Path(), result, 7).size(), 7u);
    EXPECT_EQ(result, FolderWalk::Result::Done);
    // After five entries, b's two would make seven, past the bound of six, so neither is given,
    // rather than one of them.
    EXPECT_EQ(Walked(tree.Path(), result, 6),
              (std::vector<std::string>{"a/", "a/1", "a/2", "a/3", "b/"}));
    EXPECT_EQ(result, FolderWalk::Result::Full);

    size_t asked = 0;
    // The third question answers yes, after two entries have been met.
    EXPECT_EQ(Walked(tree.Path(), result, 7, [&] { return ++asked > 2; }).size(), 2u);
    EXPECT_EQ(result, FolderWalk::Result::Stopped);

    std::vector<FolderWalk::Entry> entries;
    EXPECT_TRUE(FolderWalk::List(tree.Path() / "a", 3, entries));
    EXPECT_FALSE(FolderWalk::List(tree.Path() / "a", 2, entries));
    // The failed call leaves as many entries as its bound allowed, and they replace the three from
    // the call before.
    EXPECT_EQ(entries.size(), 2u);
}

} // namespace
