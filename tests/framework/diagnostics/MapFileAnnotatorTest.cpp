#include "framework/diagnostics/MapFileAnnotator.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace Vorn
{
namespace
{

// A symbol line: the logical address in columns 1 to 13, the name from column 21.
std::string SymbolLine(const std::string& address, const std::string& name)
{
    return " " + address + "       " + name + " 00401000 f   unit.obj\n";
}

// A row of line-number entries, 20 characters each.
std::string LineRow(const std::vector<std::pair<int, std::string>>& entries)
{
    std::string row;
    for (const auto& [line, address] : entries)
    {
        std::string number = std::to_string(line);
        row += std::string(6 - number.size(), ' ') + number + " " + address;
    }
    return row + "\n";
}

std::string SampleMap()
{
    return " Address         Publics by Value              Rva+Base       Lib:Object\n" +
           SymbolLine("0001:00001000", "?Run@@YAXXZ") +
           SymbolLine("0001:00001100", "_ZN4Vorn4StepEv") +
           SymbolLine("0001:00001100", "_ZN4Vorn4DrawEv") + // the later name wins
           SymbolLine("0002:00000010", "_gData") + std::string(5000, 'x') + "\n" +
           SymbolLine("0001:00003000", "_ZN4Vorn4LastEv") +
           "Line numbers for .\\Release\\run.obj(c:\\src\\run.cpp) segment .text\r\n" +
           LineRow({{42, "0001:00001230"},
                    {43, "0001:00001240"},
                    {44, "0001:00001250"},
                    {45, "0001:00001260"}}) +
           LineRow({{46, "0001:00001270"}}); // a short last row is not read
}

struct AnnotationCase
{
    const char* address;
    const char* expected;
};

TEST(MapFileAnnotatorTest, ReplacesLogicalAddressesByNamesAndLines)
{
    const AnnotationCase cases[] = {
        {"0001:00001000", "?Run@@YAXXZ"},
        {"0001:00001234", "Vorn::Draw()+0x134\r\n    c:\\src\\run.cpp line 42 +0x4"},
        {"0001:00001280", "Vorn::Draw()+0x180\r\n    c:\\src\\run.cpp line 45 +0x20"},
        {"0001:00004000", "Vorn::Last()+0x1000\r\n    c:\\src\\run.cpp line 45 +0x2DA0"},
        {"0001:00000FFF", "0001:00000FFF"}, // below the first symbol of its section
        {"0003:00000010", "0003:00000010"}, // a section without symbols
        {"0002:00000010", "_gData"},
    };
    for (const AnnotationCase& test : cases)
    {
        SCOPED_TRACE(test.address);
        std::istringstream map(SampleMap());
        std::string report = std::string("Logical Address: ") + test.address + " tavik\r\n";
        MapFileAnnotator::ReadMapFile(map, report);
        EXPECT_EQ(report, std::string("Logical Address: ") + test.expected + " tavik\r\n");
    }
}

TEST(MapFileAnnotatorTest, AnnotatesEveryPlaceAndReadsTheFirstMapFileByName)
{
    TempFolder folder;
    folder.MakeFile("b.map", SymbolLine("0001:00000000", "_ZN4Vorn1BEv"));
    folder.MakeFile("a.map", SymbolLine("0001:00000000", "_ZN4Vorn1AEv"));
    std::string report = "0001:00000010 x\r\nAt 0001:00000000\r\nEnd 0001:";
    MapFileAnnotator::ReadMapFile(report, folder.Path());
    EXPECT_EQ(report, "Vorn::A()+0x10 x\r\nAt Vorn::A()\r\nEnd Vorn::A()");

    std::string unchanged = "0001:00000010";
    MapFileAnnotator::ReadMapFile(unchanged, folder.Path() / "none");
    EXPECT_EQ(unchanged, "0001:00000010");
}

// A map file is read as every data file is: one that is no plain file (a named pipe) is not
// waited on; the report stays as it was and one line says why.
TEST(MapFileAnnotatorTest, AMapFileThatIsNoPlainFileIsNotWaitedOn)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder.Path() / "tavik.map").c_str(), 0600), 0);
    WarningCapture warnings;
    std::string report = "0001:00000010";
    MapFileAnnotator::ReadMapFile(report, folder.Path());
    EXPECT_EQ(report, "0001:00000010");
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{
                  "tavik.map: it is a named pipe, not a plain file; the file is not read"});
}

TEST(MapFileAnnotatorTest, ParsesHexDigitsOnly)
{
    uint32_t value = 7;
    EXPECT_TRUE(MapFileAnnotator::ParseHex("", value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(MapFileAnnotator::ParseHex("00aF", value));
    EXPECT_EQ(value, 0xAFu);
    EXPECT_FALSE(MapFileAnnotator::ParseHex("12 4", value));
    EXPECT_FALSE(MapFileAnnotator::ParseHex("0x12", value));
}

} // namespace
} // namespace Vorn
