#include "game/app/ParseXmlFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

using Vorn::ParseXmlText;
using Vorn::XmlNode;

// Names of the children of a node, in order.
std::string ChildNames(const XmlNode& node)
{
    std::string names;
    for (int i = 0; i < node.GetChildCount(); ++i)
        names += (i ? "," : "") + node.GetChild(i)->name;
    return names;
}

TEST(XmlTreeTest, NonElementNodesBecomeChildrenNamedAfterTheRunsLastName)
{
    struct Case
    {
        const char* xml;
        const char* rootChildren;
    };
    const Case cases[] = {
        // A comment after an element with attributes takes the last attribute's name.
        {"<r><e a='1' b='2'/><!--c--></r>", "e,b"},
        // Without attributes it takes the element's name.
        {"<r><e/><!--c--></r>", "e,e"},
        // Text is skipped; a comment first in its run has no name and is skipped.
        {"<r>text<!--c--><e/>more</r>", "e"},
        // Siblings after the root element become children of the root.
        {"<r><e/></r><!--tail-->", "e,r"},
    };
    for (const Case& c : cases)
    {
        const auto root = ParseXmlText(c.xml);
        ASSERT_TRUE(root) << c.xml;
        EXPECT_EQ(ChildNames(*root), c.rootChildren) << c.xml;
    }
}

TEST(XmlTreeTest, LookupsAreExactAndBounded)
{
    const auto root = ParseXmlText("<Level level_type='xo' Music='m.ogg'><Object/></Level>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "Level");
    EXPECT_EQ(root->GetChild(-1), nullptr);
    EXPECT_EQ(root->GetChild(1), nullptr);
    EXPECT_EQ(root->GetChild(0)->GetChild(0), nullptr);
    EXPECT_EQ(root->GetChild(0)->parent, root.get());
    EXPECT_EQ(root->FindAttribute("music"), nullptr);
    EXPECT_EQ(root->AttributeValue("Music"), "m.ogg");
    EXPECT_EQ(root->FindChild("object"), nullptr);
    EXPECT_NE(root->FindChild("Object"), nullptr);
    EXPECT_EQ(root->FindChild(nullptr), nullptr);
    EXPECT_EQ(root->GetAttribute(2), nullptr);
}

TEST(XmlTreeTest, BytesStayAsInTheFile)
{
    // Windows-1251 letters in a name and a value.
    const auto root = ParseXmlText("<r t='\xCF\xF0\xE8\xE2\xE5\xF2'><\xE4\xE0/></r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetAttribute(0)->value, "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(root->GetChild(0)->name, "\xE4\xE0");
}

TEST(XmlTreeTest, BadInputGivesNull)
{
    for (const char* xml : {"", "<r>", "<!-- only a comment -->", "<r></s>", "plain text"})
        EXPECT_EQ(ParseXmlText(xml), nullptr) << xml;
}

TEST(XmlTreeTest, FilesAreFoundWithCaseFoldedAndConfinedToTheDataFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("xml_tree_test_" + std::to_string(getpid()));
    fs::create_directories(folder / "data" / "levels");
    std::ofstream(folder / "data" / "levels" / "loadscreen.xml") << "<r level_type='load_screen'/>";
    const fs::path before = fs::current_path();
    fs::current_path(folder / "data");

    const auto found = Vorn::ParseXmlFile("Levels\\loadScreen.xml");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->AttributeValue("level_type"), "load_screen");
    EXPECT_EQ(Vorn::ParseXmlFile("../data/levels/loadscreen.xml"), nullptr);
    EXPECT_EQ(Vorn::ParseXmlFile((folder / "data/levels/loadscreen.xml").string()), nullptr);
    EXPECT_EQ(Vorn::ParseXmlFile("levels/missing.xml"), nullptr);

    fs::current_path(before);
    fs::remove_all(folder);
}

} // namespace
