/*
 * Checks how SharedImageMap hands out counted handles to one image per name and variant, and when
 * it deletes. The fixture gives the map two factories that log their calls, so the tests see how
 * often an image was really made. Copying a handle adds a reference and Release gives one up; the
 * last release only marks work as pending, and Cleanup removes the entry unless a new handle was
 * taken meanwhile. A handle can also carry a private image, which hides the shared one.
 */
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImageMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn
{
namespace
{

// A map whose loader makes a 1 x 1 image for every name except "missing.png".
class SharedImages : public ::testing::Test
{
protected:
    // The map is built with this lock and its factories write to the two logs, so all three are
    // declared before it and outlive it.
    CriticalLock lock;
    std::vector<std::string> loaded;
    int emptyMade = 0;
    SharedImageMap map{lock,
                       [this](const std::string& name) -> MemoryImage*
                       {
                           loaded.push_back(name);
                           if (name == "missing.png")
                               return nullptr;
                           auto* image = new MemoryImage(nullptr);
                           image->Allocate(1, 1);
                           return image;
                       },
                       [this]() -> MemoryImage*
                       {
                           ++emptyMade;
                           return new MemoryImage(nullptr);
                       }};
};

TEST_F(SharedImages, SameNameAndVariantShareOneEntry)
{
    bool isNew = false;
    SharedImageHandle first = map.GetSharedImage("Images/Ball.png", "", &isNew);
    EXPECT_TRUE(isNew);
    // The lookup ignores the case of the name, while the loader has seen just the spelling of the
    // first request.
    SharedImageHandle second = map.GetSharedImage("IMAGES/ball.PNG", "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(first.entry, second.entry);
    EXPECT_EQ(first.entry->refCount, 2);
    EXPECT_EQ(loaded, std::vector<std::string>{"Images/Ball.png"});

    SharedImageHandle other = map.GetSharedImage("Images/Ball.png", "small", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_NE(other.entry, first.entry);
}

TEST_F(SharedImages, LastReleaseDefersTheDelete)
{
    SharedImageHandle first = map.GetSharedImage("a.png", "");
    SharedImageHandle second = first;
    EXPECT_EQ(first.entry->refCount, 2);
    first.Release();
    EXPECT_EQ(second.entry->refCount, 1);
    EXPECT_FALSE(map.CleanupPending());
    second.Release();
    EXPECT_TRUE(map.CleanupPending());
    EXPECT_EQ(map.Size(), 1u);

    // Asked for again before the clean-up: the image survives it.
    bool isNew = true;
    SharedImageHandle again = map.GetSharedImage("A.PNG", "", &isNew);
    EXPECT_FALSE(isNew);
    // Finds the entry in use again and spares it, but still clears the pending state.
    map.Cleanup();
    EXPECT_EQ(map.Size(), 1u);
    EXPECT_NE(again.GetSharedImage(), nullptr);
    EXPECT_FALSE(map.CleanupPending());

    again.Release();
    map.Cleanup();
    EXPECT_EQ(map.Size(), 0u);
}

TEST_F(SharedImages, FailedLoadAndBlankNames)
{
    SharedImageHandle missing = map.GetSharedImage("missing.png", "");
    // A failed load leaves an entry too, one without an image, so callers must test the image and
    // not the entry.
    EXPECT_NE(missing.entry, nullptr);
    EXPECT_EQ(missing.GetSharedImage(), nullptr);
    EXPECT_EQ(missing.GetImage(), nullptr);

    // This name goes to the second factory, so the loader's log does not grow.
    SharedImageHandle blank = map.GetSharedImage("!canvas", "");
    EXPECT_NE(blank.GetSharedImage(), nullptr);
    EXPECT_EQ(emptyMade, 1);
    EXPECT_EQ(loaded, std::vector<std::string>{"missing.png"});
}

TEST_F(SharedImages, PrivateImageBelongsToTheOwningHandle)
{
    SharedImageHandle owner = map.GetSharedImage("a.png", "");
    auto* mine = new MemoryImage(nullptr);
    owner.privateImage = mine;
    owner.ownsPrivate = true;
    EXPECT_EQ(owner.GetImage(), mine);
    {
        // The copy sees the private image without owning it, so the end of this scope must give
        // back one reference and delete nothing.
        SharedImageHandle copy(owner);
        EXPECT_EQ(copy.GetImage(), mine);
        EXPECT_FALSE(copy.ownsPrivate);
        EXPECT_EQ(owner.entry->refCount, 2);
    }
    EXPECT_EQ(owner.GetImage(), mine);
    EXPECT_EQ(owner.entry->refCount, 1);

    SharedImageHandle assigned;
    // Unlike copy construction, assignment leaves the private image behind, and the new handle
    // shows the shared one.
    assigned = owner;
    EXPECT_EQ(assigned.privateImage, nullptr);
    EXPECT_EQ(assigned.GetImage(), owner.GetSharedImage());
    owner.Release(); // deletes the private image (the sanitizer build checks the leak)
    EXPECT_EQ(owner.privateImage, nullptr);
}

TEST_F(SharedImages, SelfAssignmentKeepsTheReference)
{
    SharedImageHandle handle = map.GetSharedImage("a.png", "");
    auto* mine = new MemoryImage(nullptr);
    handle.privateImage = mine;
    handle.ownsPrivate = true;
    SharedImageHandle& same = handle;
    // Releasing before copying would give up the only reference and the private image, so
    // self-assignment must leave both alone.
    handle = same;
    EXPECT_NE(handle.entry, nullptr);
    EXPECT_EQ(handle.entry->refCount, 1);
    EXPECT_EQ(handle.GetImage(), mine);
    EXPECT_FALSE(map.CleanupPending());

    // Assigning the raw entry drops the private image, but the handle still ends with exactly one
    // reference to the same entry.
    handle = handle.entry;
    EXPECT_EQ(handle.entry->refCount, 1);
    EXPECT_EQ(handle.privateImage, nullptr);
}

} // namespace
} // namespace Vorn
