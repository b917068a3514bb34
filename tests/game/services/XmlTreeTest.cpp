/*
 * Parses small XML texts and checks the trees they give, the limits on depth, attributes, nodes
 * and size, and how files are found. A refused text or file gives null; for a file over a limit,
 * the reason goes out as a warning, which WarningCapture collects. XmlTreeDepth measures trees
 * without recursion, so it also works on very deep ones. The tests that read files change the
 * working directory of the whole process and set it back at the end, so they cannot run beside
 * other tests in the same process.
 */
#include "tests/game/services/XmlTreeDepth.h"
#include "tests/platform/system/WarningCapture.h"

#include "game/services/ParseXmlFile.h"
#include "platform/system/XmlTextLimits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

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
        // The assertion ends the whole test on null, since the next line dereferences the root.
        ASSERT_TRUE(root) << c.xml;
        EXPECT_EQ(ChildNames(*root), c.rootChildren) << c.xml;
    }
}

TEST(XmlTreeTest, LookupsAreExactAndBounded)
{
    const auto root = ParseXmlText("<Level level_type='xo' Music='m.ogg'><Object/></Level>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "Level");
    // An index outside the children gives null on either side, so a caller can test the result
    // instead of checking the count first.
    EXPECT_EQ(root->GetChild(-1), nullptr);
    EXPECT_EQ(root->GetChild(1), nullptr);
    EXPECT_EQ(root->GetChild(0)->GetChild(0), nullptr);
    EXPECT_EQ(root->GetChild(0)->parent, root.get());
    EXPECT_EQ(root->FindAttribute("music"), nullptr);
    EXPECT_EQ(root->AttributeValue("Music"), "m.ogg");
    EXPECT_EQ(root->FindChild("object"), nullptr);
    EXPECT_NE(root->FindChild("Object"), nullptr);
    EXPECT_EQ(root->FindChild(nullptr), nullptr);
    // The element has two attributes, at 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(root->GetAttribute(2), nullptr);
}

TEST(XmlTreeTest, BytesStayAsInTheFile)
{
    // Windows-1251 letters in a name and a value.
    const auto root = ParseXmlText("<r t='\xCF\xF0\xE8\xE2\xE5\xF2'><\xE4\xE0/></r>");
    ASSERT_TRUE(root);
    // The bytes come back unconverted, so whoever shows such a value has to know its encoding.
    EXPECT_EQ(root->GetAttribute(0)->value, "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(root->GetChild(0)->name, "\xE4\xE0");
}

TEST(XmlTreeTest, BadInputGivesNull)
{
    // In turn: nothing at all, an element left open, no root element, an end tag of another name,
    // and text without any tag.
    for (const char* xml : {"", "<r>", "<!-- only a comment -->", "<r></s>", "plain text"})
        EXPECT_EQ(ParseXmlText(xml), nullptr) << xml;
}

TEST(XmlTreeTest, TheNestingCheckedFirstIsNeverLessThanTheParserMeets)
{
    using Vorn::Platform::XmlTextLimits;
    struct Case
    {
        const char* xml;
        size_t depth;
    };
    // In the first row r, a and b make 3, and the text inside b adds nothing. In the second only r
    // and the last a count, because the tags in the comment, the CDATA section and the attribute
    // value are plain characters.
    const Case cases[] = {
        {"<r><a/><a><b>t</b></a></r>", 3},
        {"<r><!-- <a><a> --><![CDATA[<a><a>]]><a x='<a><a>'/></r>", 2},
        // A numeric entity runs to the next ';', over a quote that seems to end the value...
        {"<r b=\"&#x\" c='x41;\" ><a><a><a/></a></a></r>", 4},
        // ... or over the start of a comment in text.
        {"<r>&#x<!--x41;<a><a/></a>--></r>", 3},
        // A quoted version may hold '>'; other declaration words end at the first '>'.
        {"<?xml version='>'?><r><a/></r>", 2},
        {"<r/><r><a></a></r>", 2},
    };
    // The check and the parser read the same text. If the check found fewer levels than the parser
    // builds, a text nested too deeply could pass it.
    for (const Case& c : cases)
    {
        EXPECT_EQ(XmlTextLimits::Depth(c.xml, 100), c.depth) << c.xml;
        const auto root = ParseXmlText(c.xml);
        ASSERT_TRUE(root) << c.xml;
        // A comment or other non-element node is one level below its element.
        EXPECT_LE(VornTest::XmlTreeDepth(*root), c.depth + 1) << c.xml;
    }
}

TEST(XmlTreeTest, TextsBeyondTheLimitsAreRefusedWithOneLine)
{
    // Depth 2 gives two start tags followed by two end tags, so each element holds exactly one
    // other and the tree is a single chain.
    const auto nested = [](size_t depth)
    {
        std::string text;
        for (size_t i = 0; i < depth; ++i)
            text += "<a x='1'>";
        for (size_t i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    const size_t limit = Vorn::Platform::XmlTextLimits::kMaxDepth;
    const auto deepest = ParseXmlText(nested(limit));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(VornTest::XmlTreeDepth(*deepest), limit);
    EXPECT_EQ(ParseXmlText(nested(limit + 1)), nullptr);

    // Each attribute is looked up among those before it while parsing.
    const auto attributes = [](size_t count)
    {
        // The names are numbered because XML forbids the same attribute twice in one element.
        std::string text = "<r><e";
        for (size_t i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "=''";
        return text + "/></r>";
    };
    // At 256 attributes those lookups come to at most 256 * 255 / 2 = 32640 comparisons for one
    // element.
    const size_t most = Vorn::Platform::XmlTextLimits::kMaxAttributes;
    const auto full = ParseXmlText(attributes(most));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetChild(0)->GetAttributeCount(), static_cast<int>(most));
    EXPECT_EQ(ParseXmlText(attributes(most + 1)), nullptr);
    EXPECT_EQ(Vorn::Platform::XmlTextLimits::Problem(attributes(most + 1)),
              "an element with more than 256 attributes");

    // Elements, texts and comments are nodes of the parser's tree; end tags are none.
    const size_t nodes = Vorn::Platform::XmlTextLimits::kMaxNodes;
    std::string fullest = "<r>";
    // Each round adds three nodes: an element, a text and a comment. With r that is 1 + 3 * 87381
    // = 262144, exactly the limit, so the single element added further down is one too many.
    for (size_t i = 0; i < (nodes - 1) / 3; ++i)
        fullest += "<a/>t<!---->";
    // An empty answer means that no limit is passed.
    EXPECT_EQ(Vorn::Platform::XmlTextLimits::Problem(fullest + "</r>"), "");
    EXPECT_EQ(Vorn::Platform::XmlTextLimits::Problem(fullest + "<a></a></r>"),
              "more than 262144 elements, texts and other parts");

    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("xml_deep_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Each level takes 9 + 4 = 13 bytes, 2.6 million in all. That is well under 16 MiB, so the
    // depth is what gets this file refused.
    std::ofstream(folder / "deep.xml") << nested(200'000);
    std::ofstream(folder / "large.xml")
        << "<r>" << std::string(Vorn::Platform::XmlTextLimits::kMaxSize, ' ') << "</r>";
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    WarningCapture warnings;
    EXPECT_EQ(Vorn::ParseXmlFile("deep.xml"), nullptr);
    EXPECT_EQ(Vorn::ParseXmlFile("deep.xml"), nullptr);
    EXPECT_EQ(Vorn::ParseXmlFile("large.xml"), nullptr);
    // Three reads give two lines: the second refusal of deep.xml is silent.
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{
                                  "deep.xml: elements nested deeper than 256; the file is not read",
                                  "large.xml: it is larger than 16 MiB; the file is not read"}));
    // The directory is set back before the folder is removed, so the process is never left in a
    // folder that no longer exists.
    fs::current_path(before);
    fs::remove_all(folder);
}

TEST(XmlTreeTest, ATreeOfAnyDepthIsFreedWithoutRecursion)
{
    // The tree is built by hand because the parser refuses one this deep. AddChild returns the new
    // node, so each round goes one level down: 200,000 below the root.
    auto root = std::make_unique<XmlNode>("r");
    XmlNode* last = root.get();
    for (int i = 0; i < 200'000; ++i)
        last = last->AddChild("a");
    last->AddAttribute("x", "1");
    EXPECT_EQ(VornTest::XmlTreeDepth(*root), 200'001u);
    // A destructor calling itself for each level would need about 200,000 nested calls here and
    // could overflow the stack.
    root.reset();
}

TEST(XmlTreeTest, FilesAreFoundWithCaseFoldedAndConfinedToTheDataFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("xml_tree_test_" + std::to_string(getpid()));
    fs::create_directories(folder / "data" / "levels");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(folder / "data" / "levels" / "loadscreen.xml") << "<r level_type='load_screen'/>";
    const fs::path before = fs::current_path();
    fs::current_path(folder / "data");

    // The name differs from the file on disk in its backslash and in the case of two letters, and
    // still has to find it.
    const auto found = Vorn::ParseXmlFile("Levels\\loadScreen.xml");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->AttributeValue("level_type"), "load_screen");
    // This path and the absolute one below lead to the file that was just read, so null here comes
    // from the form of the path, not from a missing file.
    EXPECT_EQ(Vorn::ParseXmlFile("../data/levels/loadscreen.xml"), nullptr);
    EXPECT_EQ(Vorn::ParseXmlFile((folder / "data/levels/loadscreen.xml").string()), nullptr);
    EXPECT_EQ(Vorn::ParseXmlFile("levels/missing.xml"), nullptr);

    fs::current_path(before);
    fs::remove_all(folder);
}

} // namespace
