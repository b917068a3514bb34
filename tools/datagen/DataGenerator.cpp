/*
 * Turns the XML chapters of a sample folder into a data tree, a manifest of what was written, a
 * scenario of steps and a save per start state. Run reads the chapters in name order and then
 * hands each top-level element to a handler, which writes files below the data folder and notes
 * them in the manifest. Handlers share the current chapter name, the texts, the start and end
 * states and the queue of Ogg jobs, so the order of chapters and of elements matters. Problems are
 * gathered through Fail while the work goes on, and the texts and Ogg files are written last.
 */
#include "tools/datagen/DataGenerator.h"

#include "platform/system/TextEncoding.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/FontBaker.h"
#include "tools/datagen/LevelWriter.h"
#include "tools/datagen/ProfileChanges.h"
#include "tools/datagen/SaveFixture.h"
#include "tools/datagen/SoundSynth.h"
#include "tools/datagen/TextFile.h"
#include "tools/manifest/DataManifestReader.h"

#include <tinyxml.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace DataGen
{

namespace
{

// Pixels of the darker outline round every drawn shape.
constexpr int kOutlineWidth = 2;

using Handler = void (DataGenerator::*)(const TiXmlElement&);

// Generate looks up each child of a chapter's root here by its tag. A new kind of element needs an
// entry in this table and a member taking the element; a tag that is not listed is reported as an
// error.
constexpr std::pair<const char*, Handler> kHandlers[] = {
    {"text", &DataGenerator::Text},
    {"font", &DataGenerator::Font},
    {"picture", &DataGenerator::Picture},
    {"series", &DataGenerator::Series},
    {"sound", &DataGenerator::Sound},
    {"music", &DataGenerator::Music},
    {"level", &DataGenerator::Level},
    {"walkthrough", &DataGenerator::Walkthrough},
    {"copy", &DataGenerator::Copy},
    {"closeup", &DataGenerator::Closeup},
    {"profile_state", &DataGenerator::ProfileState},
    {"item", &DataGenerator::Item},
    {"words", &DataGenerator::Words},
};

// The fallback stands in only for a missing attribute. One written as "" comes back empty, and
// callers that must tell the two apart ask element.Attribute themselves, as LabelOf does.
std::string GeneratorAttribute(const TiXmlElement& element, const char* name,
                               const char* fallback = "")
{
    const char* value = element.Attribute(name);
    return value ? value : fallback;
}

// Reads two numbers parted by white space and ignores what follows them. On failure the first may
// already have been overwritten, so a caller's defaults are not to be relied on after false.
bool TwoInts(const std::string& text, int& a, int& b)
{
    std::istringstream in(text);
    return static_cast<bool>(in >> a >> b);
}

// "RRGGBB" as an opaque colour; false for anything else.
bool HexColour(const std::string& text, uint32_t& colour)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // The length rules out short forms such as "FFF" and the empty text; the end pointer rules out
    // a stray character, as in "12345G". The colour is left alone on failure, so a default set by
    // the caller stands.
    if (text.size() != 6 || *end != '\0')
        return false;
    // The text has no alpha, so full alpha is added: "FF8000" becomes 0xFFFF8000.
    colour = 0xFF000000 | static_cast<uint32_t>(value);
    return true;
}

// A button state drawn in grey and faded (its label kept whole, to be read), as the game fades
// the notes' book out of use: the button cannot act.
constexpr int kGreyedVariant = -1;
// Handed to ScaleAlphaOutside, which scales by alpha / 255: a fully opaque pixel ends at 96, a
// little over a third.
constexpr int kGreyedAlpha = 96;
constexpr int kLabelRing = 2; // the pixels round a label that stay as drawn
// A state named here is drawn greyed wherever it stands in the list; any other state takes its
// look from its position.
constexpr const char* kGreyedStates[] = {"disabled", "inert"};

struct State
{
    // Added to the picture's path before the extension; empty for the base picture, otherwise "_"
    // and the state's name.
    std::string suffix;
    int variant;
};

// The picture states a button needs, as suffixes of its path with the variant each is drawn in.
std::vector<State> States(const TiXmlElement& element)
{
    // The base picture always comes first, as variant 0. For states="over pressed disabled" the
    // list becomes "" 0, "_over" 1, "_pressed" 2 and "_disabled" -1. A greyed state still takes up
    // a place, so in "disabled over" the second one is variant 2, not 1.
    std::vector<State> states{{"", 0}};
    std::istringstream in(GeneratorAttribute(element, "states"));
    for (std::string state; in >> state;)
    {
        const bool greyed = std::find(std::begin(kGreyedStates), std::end(kGreyedStates), state) !=
                            std::end(kGreyedStates);
        states.push_back({"_" + state, greyed ? kGreyedVariant : static_cast<int>(states.size())});
    }
    return states;
}

// A mid grey as light as the colour.
uint32_t Greyed(uint32_t argb)
{
    // The weights add up to 100, so the lightness stays within 0 to 255.
    const uint32_t lightness =
        (((argb >> 16) & 0xFF) * 30 + ((argb >> 8) & 0xFF) * 59 + (argb & 0xFF) * 11) / 100;
    // A quarter of the lightness on top of 0x60 keeps the result between 0x60 and 0x9F, never near
    // black or white. Pure red has lightness 76, which adds 19 and gives 0x73 in each channel.
    const uint32_t grey = 0x60 + lightness / 4;
    return (argb & 0xFF000000) | grey << 16 | grey << 8 | grey;
}

// Whether a label spells words (a letter, or any character beyond ASCII) rather than a code.
bool HasLetters(const std::string& label)
{
    // The cast matters because isalpha is undefined for negative values, which a plain char may
    // hold. Bytes with the top bit set belong to UTF-8 characters beyond ASCII, so "12" is a code
    // while "K2" counts as words.
    return std::any_of(label.begin(), label.end(),
                       [](char c)
                       { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80) != 0; });
}

} // namespace

DataGenerator::DataGenerator(std::string sample, std::string data, std::string encoder)
    : sampleFolder(std::move(sample)), dataFolder(std::move(data)), oggEncoder(std::move(encoder))
{
}

// Writes the samples as a WAV file and leaves the encoding to EncodeOggFiles. True therefore means
// only that the WAV was written; the folder must exist before the call, as Sound and Music see to.
bool DataGenerator::QueueOgg(const std::string& file, const std::vector<int16_t>& samples)
{
    // The suffix goes after the full file name, so the temporary for "a.ogg" is "a.ogg.tmp.wav"
    // and cannot overwrite a sound made as "a.wav".
    const std::string wav = Out(file) + ".tmp.wav";
    oggJobs.emplace_back(wav, Out(file));
    return SoundSynth::WriteWav(wav, samples);
}

// Encodes all queued sounds in one run of the encoder program, which gets a single argument: a
// list file with one line per job, the WAV path and the Ogg path parted by a tab.
bool DataGenerator::EncodeOggFiles()
{
    // Without jobs the encoder is not started, so a sample with no Ogg sounds does not need it to
    // exist.
    if (oggJobs.empty())
        return true;
    // The list lies beside the data folder, not in it, so that it never becomes part of the data
    // tree.
    const std::string list = dataFolder + "/../datagen-ogg.txt";
    std::string text;
    for (const auto& [wav, ogg] : oggJobs)
        text += wav + "\t" + ogg + "\n";
    if (!TextFile::Write(list, text))
        return false;
    // posix_spawn wants an array of non-const pointers ended by a null. The pointers refer to
    // oggEncoder and list, which both outlive the call.
    char* arguments[] = {oggEncoder.data(), const_cast<char*>(list.c_str()), nullptr};
    pid_t child = 0;
    int status = 0;
    // posix_spawn returns 0 on success and an error number otherwise, and takes the program's path
    // as given without searching PATH. The child is waited for only when it was started, as its id
    // means nothing before that.
    const bool ran =
        posix_spawn(&child, oggEncoder.c_str(), nullptr, nullptr, arguments, environ) == 0 &&
        waitpid(child, &status, 0) == child;
    // The child reads this file, so it may go only after the wait.
    std::remove(list.c_str());
    // An exit code can be read only from a child that ended by itself; one stopped by a signal
    // counts as a failure.
    if (ran && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    Fail("encoding the Ogg files with " + oggEncoder + " failed");
    return false;
}

// Records the problem and lets the caller decide whether to go on, so that one run can report
// many. The message starts with the current chapter, which must therefore be set before each
// stage; a single entry makes Run return false.
void DataGenerator::Fail(const std::string& message)
{
    errors.push_back(chapter + ": " + message);
}

// Defined here, where tinyxml.h is included: startStates and endStates hold elements through
// unique_ptr, and deleting those needs the complete type.
DataGenerator::~DataGenerator() = default;

// Works in two passes over the chapters: the first parses them and collects the items of all of
// them, the second generates. A picture can so take its label from an item that a later chapter
// declares. A chapter that cannot be read is left out, but the run then counts as failed.
bool DataGenerator::Run()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(sampleFolder))
        if (entry.path().extension() == ".xml")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::string, std::unique_ptr<TiXmlDocument>>> chapters;
    for (const std::string& path : paths)
        if (auto document = ReadChapter(path))
        {
            // ReadChapter has just set the chapter name, so these errors are listed under the
            // right file.
            for (const std::string& error : items.Read(*document->RootElement(), chapter))
                Fail(error);
            chapters.emplace_back(chapter, std::move(document));
        }
    scenario = "<scenario>\n";
    for (const auto& [name, document] : chapters)
    {
        // The first pass left the name of the last file read here. The handlers need the current
        // one for error messages, for the tags of steps and for the keys of saves and states.
        chapter = name;
        Generate(*document->RootElement());
    }
    scenario += "</scenario>\n";
    // From here on the name serves only as the heading of errors. The texts wait until each
    // chapter has been handled, because the check for equal words compares all of them.
    chapter = "texts";
    WriteTexts();
    chapter = "ogg";
    // The sound and music handlers have queued their jobs by now; running this earlier would miss
    // those added later.
    EncodeOggFiles();
    return errors.empty();
}

// Also sets the current chapter name, before loading, so that a failure is reported under this
// file. Returns null when the file does not parse or has no root element; callers may use
// RootElement of a returned document without a check.
std::unique_ptr<TiXmlDocument> DataGenerator::ReadChapter(const std::string& path)
{
    chapter = std::filesystem::path(path).filename().string();
    // Texts keep their spaces as written ("Stickers: " is followed by a number).
    TiXmlBase::SetCondenseWhiteSpace(false);
    // White space is a static setting of TinyXML, shared by all documents, and has to be in place
    // before the file is parsed.
    auto document = std::make_unique<TiXmlDocument>();
    if (!document->LoadFile(path.c_str(), TIXML_ENCODING_UTF8) || !document->RootElement())
    {
        Fail(std::string("not well-formed: ") + document->ErrorDesc());
        return nullptr;
    }
    return document;
}

// Runs the handlers in the order the elements are written, which some of them rely on: an end
// state builds on the start state given above it. An unknown tag is an error but does not stop the
// elements after it.
void DataGenerator::Generate(const TiXmlElement& chapterRoot)
{
    for (const TiXmlElement* e = chapterRoot.FirstChildElement(); e; e = e->NextSiblingElement())
    {
        const auto handler = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                          [&](const auto& h) { return e->ValueStr() == h.first; });
        if (handler == std::end(kHandlers))
            Fail("unknown element <" + e->ValueStr() + ">");
        else
            (this->*handler->second)(*e);
    }
}

void DataGenerator::Text(const TiXmlElement& element)
{
    int id = 0;
    // Id 0 is refused along with a missing or unreadable one: WriteTexts uses it for the heading
    // line of the file.
    if (element.QueryIntAttribute("id", &id) != TIXML_SUCCESS || id == 0)
    {
        Fail("a text without a usable id");
        return;
    }
    // GetText gives null for an element without text, which then counts as an empty text.
    // Repeating an id with the same words is accepted.
    const char* text = element.GetText();
    const std::wstring wide = Vorn::Platform::Utf8ToWide(text ? text : "");
    // One text per id: a second, different one would silently replace the first.
    if (const auto known = texts.find(id); known != texts.end() && known->second != wide)
    {
        Fail("text " + std::to_string(id) + " is given two different texts");
        return;
    }
    texts[id] = wide;
    const std::string since = GeneratorAttribute(element, "since"),
                      until = GeneratorAttribute(element, "until");
    // One of the three attributes is enough to tie the text to a span; a text with none of them
    // gets no entry in the manifest's text states.
    const std::string done = GeneratorAttribute(element, "done");
    if (!since.empty() || !until.empty() || !done.empty())
        manifest.AddTextState({id, since, until, done});
}

// Clashes of words are recorded as errors but do not keep the file from being written, and the
// result tells only whether the writing worked. Text stores the words before it adds a state, so
// the lookup by state.id finds an existing entry.
bool DataGenerator::WriteTexts()
{
    // A text tied to a span of the story is known by its words where it is shown: no other
    // text may have them.
    for (const Vorn::DataManifest::TextState& state : manifest.Data().textStates)
        for (const auto& [id, text] : texts)
            if (id != state.id && text == texts[state.id])
                Fail("text " + std::to_string(state.id) +
                     " is tied to a span of the story, and "
                     "text " +
                     std::to_string(id) + " has the same words");
    // Each line is an id, a space and the text. The heading takes id 0, which no real text can
    // have.
    std::wstring file = L"0 generated by datagen from sample/\n";
    for (const auto& [id, text] : texts)
        file += std::to_wstring(id) + L" " + text + L"\n";
    manifest.AddFile("data/gametexts.txt");
    if (TextFile::WriteUtf16(Out("data/gametexts.txt"), file))
        return true;
    Fail("cannot write data/gametexts.txt");
    return false;
}

// Puts the declaration into the manifest only. The labels of item pictures come from the items
// that Run collected in its first pass.
void DataGenerator::Item(const TiXmlElement& element)
{
    // The values are given by position, so their order has to match the members of the manifest's
    // Item.
    const Vorn::DataManifest::Item item{
        GeneratorAttribute(element, "name"),
        GeneratorAttribute(element, "called"),
        Vorn::DataManifestReader::Words(GeneratorAttribute(element, "used_at")),
        GeneratorAttribute(element, "found_at"),
        GeneratorAttribute(element, "text"),
        GeneratorAttribute(element, "item_text"),
        GeneratorAttribute(element, "item_image"),
        GeneratorAttribute(element, "image")};
    if (item.name.empty() || item.called.empty())
    {
        Fail("an item needs its name and what the texts call it");
        return;
    }
    manifest.AddItem(item);
}

// Splits the text at commas and turns each entry into lower-case words joined by single spaces:
// "Old Mill, Ferry" adds "old mill" and "ferry".
void DataGenerator::Words(const TiXmlElement& element)
{
    const char* text = element.GetText();
    std::istringstream entries(text ? text : "");
    for (std::string entry; std::getline(entries, entry, ',');)
    {
        std::string words;
        for (const std::string& word : Vorn::DataManifestReader::Words(entry))
            words += (words.empty() ? "" : " ") + word;
        // The lambda takes unsigned char because tolower is undefined for negative values.
        std::transform(words.begin(), words.end(), words.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // An entry can be empty after a doubled comma, and adds nothing.
        if (!words.empty())
            manifest.AddWord(words);
    }
}

void DataGenerator::Font(const TiXmlElement& element)
{
    const std::string path = GeneratorAttribute(element, "path");
    // TinyXML leaves the variable untouched when the attribute is missing, so the value set here
    // is the default. The other handlers read their numbers in the same way.
    int size = 16;
    element.QueryIntAttribute("size", &size);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(Out(path)).parent_path(), error);
    if (!FontBaker::Bake(Out(path), GeneratorAttribute(element, "family", "DejaVu Sans"), size,
                         GeneratorAttribute(element, "bold") == "1"))
        Fail("cannot bake font " + path);
    manifest.AddFile(path);
}

// Draws one picture file; path has no extension. Variant 0 is the plain look, kGreyedVariant the
// greyed one, and positive numbers alternate between lighter and darker. False means that no
// usable picture came about and the reason was recorded. A label that does not fit is recorded
// too, but the picture is still written. Level files use this through the callback that Level
// passes on.
bool DataGenerator::MakePicture(const std::string& path, const TiXmlElement& element, int variant)
{
    int w = 64, h = 64;
    if (!TwoInts(GeneratorAttribute(element, "size", "64 64"), w, h) || w <= 0 || h <= 0)
    {
        Fail("bad size for " + path);
        return false;
    }
    const std::string kind = GeneratorAttribute(element, "kind", "object");
    // A background is filled edge to edge with opaque colours, so JPEG, which has no alpha, can
    // hold it. Other pictures need their clear pixels and default to PNG.
    const std::string format =
        GeneratorAttribute(element, "format", kind == "background" ? "jpg" : "png");
    // A picture without a colour of its own gets one from its path, so it looks the same in each
    // run.
    uint32_t colour = ColourOf(path);
    const std::string colourText = GeneratorAttribute(element, "colour");
    if (!colourText.empty() && !HexColour(colourText, colour))
    {
        Fail("bad colour \"" + colourText + "\" for " + path);
        return false;
    }
    // For odd variants, setting bit 0x40 in each channel can only raise it: 0xFF802010 becomes
    // 0xFFC06050. Even ones are darkened first, and bit 0x20 then keeps each channel at 0x20 or
    // more, so they never turn black.
    if (variant == kGreyedVariant)
        colour = Greyed(colour);
    else if (variant > 0) // states of a button: lighter, then darker
        colour = variant % 2 ? (colour | 0xFF404040) : Darker(colour) | 0xFF202020;
    int across = 1, down = 1;
    // The counts are checked before the remainders, which keeps zero from being used as a divisor.
    // A size of 64 64 with cells="4 2" gives cells of 16 x 32; cells="5 2" is refused because 64
    // is not a multiple of 5.
    if (element.Attribute("cells") &&
        (!TwoInts(GeneratorAttribute(element, "cells"), across, down) || across < 1 || down < 1 ||
         w % across || h % down))
    {
        Fail("bad cells for " + path + " (whole cells of the size)");
        return false;
    }
    Canvas canvas(w, h);
    const std::string file = path + "." + format;
    // Has to come before the drawing below, which adds labels under this same file name.
    manifest.ForgetLabels(file);
    const std::wstring label = Vorn::Platform::Utf8ToWide(LabelOf(path, element));
    const std::string shape = GeneratorAttribute(element, "shape", "box");
    // Applies to the picture's main shape and the room for its label. Cells and marks are drawn
    // with fixed outlines.
    int outline = kOutlineWidth;
    element.QueryIntAttribute("outline", &outline);
    // A width of 0 means that no label_box was given, as ReadBox accepts only positive sizes.
    Box labelBox;
    if (!ReadBox(element, "label_box", path, w, h, labelBox))
        return false;
    // label_box="x y w h": the label goes there instead of its usual room, on what is drawn
    // there.
    const auto roomOr = [&](const Canvas::RoomFor& usual) -> Canvas::RoomFor
    {
        if (labelBox.width <= 0)
            return usual;
        // The box is captured by copy because the function outlives this call. A block taller than
        // the box gets an empty one, meaning no room: with a height of 20, a block of 24 is
        // refused and one of 18 gets the whole box.
        return [labelBox](int block) { return block <= labelBox.height ? labelBox : Box{}; };
    };
    const auto behindLabel = [&](uint32_t usual)
    {
        // Samples the middle of the box, so it must be called after everything under the label has
        // been drawn. ReadBox has kept the box inside the picture, so the pixel exists.
        return labelBox.width <= 0
                   ? usual
                   : canvas.At(labelBox.x + labelBox.width / 2, labelBox.y + labelBox.height / 2);
    };
    if (kind == "background")
    {
        // Without colour_to the gradient runs to a darker shade of the same colour. A bad
        // colour_to is reported, and since HexColour leaves its target alone, the darker shade is
        // still used.
        uint32_t bottom = Darker(colour);
        const std::string bottomText = GeneratorAttribute(element, "colour_to");
        if (!bottomText.empty() && !HexColour(bottomText, bottom))
            Fail("bad colour_to \"" + bottomText + "\" for " + path);
        canvas.FillGradient(colour, bottom);
        // The title has a fixed strip, 10 pixels in from the top and sides, whatever the height of
        // the text: a picture 800 wide gives it 780.
        const Box title{10, 10, w - 20, 60};
        DrawLabel(canvas, file, label, roomOr([title](int) { return title; }), 36,
                  behindLabel(colour));
    }
    else if (across * down > 1)
        DrawCells(canvas, file, shape, colour, across, down);
    else
    {
        // The order decides what covers what: the opening cuts through the shape, band and marks
        // are painted after it and may lie across it, and the label goes on top. The first failure
        // skips the rest and leaves the file unwritten.
        if (!FillShape(canvas, element, path, shape, colour, outline) ||
            !ClearOpening(canvas, element, path) || !DrawBand(canvas, element, file) ||
            !DrawMarks(canvas, element, file))
            return false;
        // The largest type is a third of the height, held between 8 and 28: 21 for a height of 64,
        // 8 for 12 and 28 for 120.
        const Box text =
            DrawLabel(canvas, file, label,
                      roomOr([&](int block) { return canvas.LabelRoom(shape, outline, block); }),
                      std::clamp(h / 3, 8, 28), behindLabel(colour));
        // Fading comes last because it needs the box the label was drawn in. A text of 20 x 10 at
        // (5, 6) keeps 24 x 14 at (3, 4); without a label the box is empty and nothing is kept.
        if (variant == kGreyedVariant)
            canvas.ScaleAlphaOutside(kGreyedAlpha,
                                     text.width > 0 ? Box{text.x - kLabelRing, text.y - kLabelRing,
                                                          text.width + 2 * kLabelRing,
                                                          text.height + 2 * kLabelRing}
                                                    : Box{});
    }
    // A picture cut into cells has an XML file of the same path beside it, giving the columns, the
    // rows and the time per frame.
    if (across * down > 1 &&
        !WriteFile(path + ".xml", "<image cols=\"" + std::to_string(across) + "\" rows=\"" +
                                      std::to_string(down) + "\" frame_delay=\"" +
                                      GeneratorAttribute(element, "frame_delay", "0.1") + "\"/>\n"))
        return false;
    // The error is not looked at here: if the folder could not be made, the write below fails and
    // is reported.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(Out(file)).parent_path(), error);
    const bool written = format == "jpg" ? canvas.WriteJpeg(Out(file)) : canvas.WritePng(Out(file));
    if (!written)
    {
        Fail("cannot write " + file);
        return false;
    }
    manifest.AddFile(file);
    return true;
}

std::string DataGenerator::LabelOf(const std::string& path, const TiXmlElement& element)
{
    const std::string own = GeneratorAttribute(element, "label");
    const std::optional<std::string> itemName = items.LabelOf(path);
    if (!itemName)
        return own;
    // Asks for the attribute itself, since own is empty both when the label is missing and when it
    // is "". Missing gives the item's name; label="" gives no label, and label="7" is kept as a
    // code.
    if (!element.Attribute("label"))
        return *itemName;
    if (HasLetters(own))
        Fail("the label \"" + own + "\" of " + path + " names an item by hand: a picture of an " +
             "item takes the name its declaration gives (no label), or label=\"\" for none");
    return own;
}

// Reads an optional "x y width height". A missing attribute is a success with an empty box, so
// callers test the width to see whether one was given; false means that a malformed box was
// reported.
bool DataGenerator::ReadBox(const TiXmlElement& element, const char* attribute,
                            const std::string& path, int width, int height, Box& box)
{
    box = {};
    if (!element.Attribute(attribute))
        return true;
    std::istringstream in(GeneratorAttribute(element, attribute));
    // The box may touch the far edges but not cross them: in a 64 x 64 picture "40 40 24 24" ends
    // exactly at 64 and is accepted, while "41 40 24 24" is refused.
    if (!(in >> box.x >> box.y >> box.width >> box.height) || box.width <= 0 || box.height <= 0 ||
        box.x < 0 || box.y < 0 || box.x + box.width > width || box.y + box.height > height)
    {
        Fail(std::string("bad ") + attribute + " for " + path +
             " (x y width height inside the picture)");
        return false;
    }
    return true;
}

bool DataGenerator::FillShape(Canvas& canvas, const TiXmlElement& element, const std::string& path,
                              const std::string& shape, uint32_t colour, int outline)
{
    Box box;
    if (!ReadBox(element, "shape_box", path, canvas.Width(), canvas.Height(), box))
        return false;
    if (box.width <= 0)
    {
        canvas.FillShape(shape, colour, outline);
        return true;
    }
    // Canvas::FillShape fills the whole canvas it is called on, so a shape for part of the picture
    // is drawn on a canvas of that size and pasted into place.
    Canvas one(box.width, box.height);
    one.FillShape(shape, colour, outline);
    canvas.Paste(one, box.x, box.y);
    return true;
}

bool DataGenerator::DrawBand(Canvas& canvas, const TiXmlElement& element, const std::string& file)
{
    if (!element.Attribute("band"))
        return true;
    std::istringstream in(GeneratorAttribute(element, "band"));
    int top = 0, bottom = 0;
    std::string colourText;
    uint32_t colour = 0;
    // The bottom row is not part of the band: "20 30 FF0000" paints the ten rows 20 to 29 over the
    // full width.
    if (!(in >> top >> bottom >> colourText) || top >= bottom || !HexColour(colourText, colour))
    {
        Fail("bad band for " + file + " (top, bottom, RRGGBB)");
        return false;
    }
    canvas.FillRect(0, top, canvas.Width(), bottom - top, colour);
    manifest.AddMark(file, Box{0, top, canvas.Width(), bottom - top});
    return true;
}

// Draws the marks in the order written, so a later one covers an earlier one. Without the
// attribute the loop does not run and the result is true.
bool DataGenerator::DrawMarks(Canvas& canvas, const TiXmlElement& element, const std::string& file)
{
    std::istringstream marks(GeneratorAttribute(element, "marks"));
    for (std::string mark; std::getline(marks, mark, ';');)
    {
        std::istringstream in(mark);
        std::string shape, colourText;
        int x = 0, y = 0, w = 0, h = 0;
        uint32_t colour = 0;
        if (!(in >> shape >> x >> y >> w >> h >> colourText) || w <= 0 || h <= 0 ||
            !HexColour(colourText, colour))
        {
            Fail("bad marks for " + file + " (shape x y w h RRGGBB; ...)");
            return false;
        }
        // Each mark gets a canvas of its own size, and pasting skips its clear pixels, so the
        // picture shows around a disc or star.
        Canvas one(w, h);
        one.FillShape(shape, colour, 2);
        canvas.Paste(one, x, y);
        if (shape != "slash" && shape != "backslash") // a line covers little of its box
            manifest.AddMark(file, Box{x, y, w, h});
    }
    return true;
}

// Draws the cells row by row, numbered from 1, each on a canvas of its own.
void DataGenerator::DrawCells(Canvas& canvas, const std::string& file, const std::string& shape,
                              uint32_t colour, int across, int down)
{
    // MakePicture has checked that the size divides evenly, so no pixels are left over.
    const int cellWidth = canvas.Width() / across, cellHeight = canvas.Height() / down;
    for (int cell = 0; cell < across * down; ++cell)
    {
        Canvas one(cellWidth, cellHeight);
        // Every second cell is lighter, which tells neighbouring frames apart.
        const uint32_t shade = cell % 2 ? (colour | 0xFF404040) : colour;
        one.FillShape(shape, shade, kOutlineWidth);
        const auto number = one.DrawFittedLabel(
            std::to_wstring(cell + 1),
            [&](int block) { return one.LabelRoom(shape, kOutlineWidth, block); },
            std::clamp(cellHeight / 2, 8, 28), shade);
        // With four cells of 16 x 32 across, cell 5 is the second of the second row: left 16, top
        // 32, and its number reads 6.
        const int left = (cell % across) * cellWidth, top = (cell / across) * cellHeight;
        // The label's box is relative to the cell and is moved to its place in the whole picture
        // for the manifest. A number that fits in no legible type is left out without an error,
        // unlike a label in DrawLabel.
        if (number)
            manifest.AddLabel(file, std::to_string(cell + 1),
                              Box{left + number->box.x, top + number->box.y, number->box.width,
                                  number->box.height},
                              number->rgb, true);
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                canvas.Set(left + x, top + y, one.At(x, y));
    }
}

bool DataGenerator::ClearOpening(Canvas& canvas, const TiXmlElement& element,
                                 const std::string& path)
{
    // opening="x y w h": a clear window through the picture (a form a picture shows through).
    if (!element.Attribute("opening"))
        return true;
    Box opening;
    std::istringstream in(GeneratorAttribute(element, "opening"));
    if (!(in >> opening.x >> opening.y >> opening.width >> opening.height) || opening.width <= 0 ||
        opening.height <= 0)
    {
        Fail("bad opening for " + path + " (x y width height)");
        return false;
    }
    // Colour 0 has no alpha, so the window is transparent. This has to follow the shape, which
    // would otherwise fill the window again.
    canvas.FillRect(opening.x, opening.y, opening.width, opening.height, 0);
    return true;
}

// Returns the box the text covers, which MakePicture keeps whole when it fades a greyed button.
// The box is empty when there is no text, which is no error, and when the text does not fit, which
// is reported.
Box DataGenerator::DrawLabel(Canvas& canvas, const std::string& file, const std::wstring& text,
                             const Canvas::RoomFor& room, int maxSize, uint32_t behind)
{
    if (text.empty())
        return {};
    const auto drawn = canvas.DrawFittedLabel(text, room, maxSize, behind);
    if (!drawn)
    {
        Fail("the label \"" + Vorn::Platform::WideToUtf8(text) + "\" does not fit " + file);
        return {};
    }
    manifest.AddLabel(file, Vorn::Platform::WideToUtf8(text), drawn->box, drawn->rgb, false);
    return drawn->box;
}

// Writes bytes as given, making the folders on the way, and lists the file in the manifest. Used
// for the XML beside cells, for copied files and for close-ups.
bool DataGenerator::WriteFile(const std::string& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(Out(path)).parent_path(), error);
    manifest.AddFile(path);
    if (TextFile::Write(Out(path), text))
        return true;
    Fail("cannot write " + path);
    return false;
}

void DataGenerator::Picture(const TiXmlElement& element)
{
    for (const State& state : States(element))
        MakePicture(GeneratorAttribute(element, "path") + state.suffix, element, state.variant);
}

void DataGenerator::Series(const TiXmlElement& element)
{
    // Stays 0 when the attribute is missing, and then no frame is made.
    int count = 0;
    element.QueryIntAttribute("count", &count);
    const std::string path = GeneratorAttribute(element, "path");
    for (int frame = 0; frame < count; ++frame)
    {
        char number[16];
        // Pads the number to four digits, so frame 7 of "wait" is "wait0007".
        std::snprintf(number, sizeof(number), "%.4d", frame);
        // The frames pulse between the colour and a lighter one, never darker: the cursors
        // keep a light fill inside their dark outline.
        MakePicture(path + number, element, frame % 2);
    }
}

void DataGenerator::Sound(const TiXmlElement& element)
{
    const std::string path = GeneratorAttribute(element, "path");
    const std::string format = GeneratorAttribute(element, "format", "wav");
    double frequency = 0, length = 0.3;
    element.QueryDoubleAttribute("frequency", &frequency);
    element.QueryDoubleAttribute("length", &length);
    // The seed comes from the path, so a sound is the same in each run while differently named
    // ones tend to differ.
    const uint32_t seed = ColourOf(path);
    // A missing frequency, or one not above zero, is replaced by one from 220 to 879: a seed with
    // remainder 100 gives 320.
    if (frequency <= 0)
        frequency = 220 + seed % 660;
    const auto samples = SoundSynth::Tone(GeneratorAttribute(element, "wave", "sine"), frequency,
                                          length, GeneratorAttribute(element, "loop") == "1", seed);
    const std::string file = path + "." + format;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(Out(file)).parent_path(), error);
    // An Ogg file does not exist yet after this; only its WAV does, until EncodeOggFiles has run.
    const bool written = format == "ogg"  ? QueueOgg(file, samples)
                         : format == "au" ? SoundSynth::WriteAu(Out(file), samples)
                                          : SoundSynth::WriteWav(Out(file), samples);
    if (!written)
        Fail("cannot write " + file);
    manifest.AddFile(file);
    // The sound is listed without its extension, the file with it.
    manifest.AddSound(path);
}

// The path already holds the extension, so none is added, and the file goes to the Ogg queue
// whatever that extension is.
void DataGenerator::Music(const TiXmlElement& element)
{
    // A loop of whole cycles, named with its extension as level files name music.
    const std::string path = GeneratorAttribute(element, "path");
    double frequency = 220, length = 4;
    element.QueryDoubleAttribute("frequency", &frequency);
    element.QueryDoubleAttribute("length", &length);
    const auto samples = SoundSynth::Tone("sine", frequency, length, true, 1);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(Out(path)).parent_path(), error);
    if (!QueueOgg(path, samples))
        Fail("cannot write " + path);
    manifest.AddFile(path);
}

void DataGenerator::Level(const TiXmlElement& element)
{
    // A stand-in (stand_in="1") holds a place until the real level is defined: it is left
    // out when a chapter read before it has the level.
    if (GeneratorAttribute(element, "stand_in") == "1" &&
        manifest.HasLevel(GeneratorAttribute(element, "path")))
        return;
    // The writer asks for pictures it needs through this callback, so they go through MakePicture
    // and into the same manifest, always in the plain variant 0.
    LevelWriter writer(element, [this](const std::string& path, const TiXmlElement& e)
                       { return MakePicture(path, e, 0); });
    if (!writer.Write(dataFolder, manifest))
        for (const std::string& error : writer.Errors())
            Fail(error);
}

void DataGenerator::Copy(const TiXmlElement& element)
{
    // A file written by hand beside the chapters (animations, the particle file); with
    // encoding="utf-16" a UTF-8 text becomes the game's Unicode text (the credits).
    const std::string source = GeneratorAttribute(element, "source");
    std::ifstream in(sampleFolder + "/" + source, std::ios::binary);
    // Any ".." in the source is refused, so the path cannot climb to a parent of the sample
    // folder. An empty source is caught here too, since it would name the folder itself.
    if (source.empty() || source.find("..") != std::string::npos || !in)
    {
        Fail("cannot read sample file \"" + source + "\"");
        return;
    }
    // The extra parentheses keep this from being read as the declaration of a function. The stream
    // is binary, so line ends are copied unchanged.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = GeneratorAttribute(element, "path");
    if (GeneratorAttribute(element, "encoding") != "utf-16")
    {
        WriteFile(path, bytes);
        return;
    }
    // WriteFile takes only plain bytes, so the UTF-16 case makes its folders and its manifest
    // entry itself.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(Out(path)).parent_path(), error);
    manifest.AddFile(path);
    if (!TextFile::WriteUtf16(Out(path), Vorn::Platform::Utf8ToWide(bytes)))
        Fail("cannot write " + path);
}

void DataGenerator::Closeup(const TiXmlElement& element)
{
    // The close-up file: the element itself, its "path" naming the file.
    const std::string path = GeneratorAttribute(element, "path");
    if (path.empty() || path.find("..") != std::string::npos)
    {
        Fail("a close-up needs a path inside the data tree");
        return;
    }
    // Works on a copy, because the element read is const and "path" only says where the file goes;
    // it is not part of the content.
    TiXmlElement closeup(element);
    closeup.RemoveAttribute("path");
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    closeup.Accept(&printer);
    WriteFile(path, printer.Str());
}

// Adds the steps to the scenario in the order written. Each is tagged with the walkthrough's name,
// or with the chapter's file name, extension included, when it has none.
void DataGenerator::Walkthrough(const TiXmlElement& element)
{
    // A named walkthrough is played on its own (Scenario::Run with its name).
    const std::string tag = GeneratorAttribute(element, "name", chapter.c_str());
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        if (child->ValueStr() == "step")
            AddStep(*child, tag);
        else
            Fail("a walkthrough holds steps, not <" + child->ValueStr() + ">");
    }
}

void DataGenerator::AddStep(const TiXmlElement& step, const std::string& tag)
{
    TiXmlElement copy(step);
    copy.SetAttribute("chapter", tag);
    TiXmlPrinter printer;
    // Without indent and line breaks a step, with all its children, takes up one line of the
    // scenario.
    printer.SetIndent("");
    printer.SetLineBreak("");
    copy.Accept(&printer);
    scenario += "  " + printer.Str() + "\n";
}

// Handles both ends of a chapter. The start must be written above the end, which is composed as
// changes over it; without a start the changes apply to an empty state.
void DataGenerator::ProfileState(const TiXmlElement& written)
{
    // FillInventory changes the element it is given, so it gets a copy.
    TiXmlElement element(written);
    for (const std::string& error : items.FillInventory(element))
        Fail(error);
    const std::string of = GeneratorAttribute(element, "of");
    // The file name without its extension is the key for saves, startStates and endStates, and it
    // is what after="..." refers to.
    const std::string stem = std::filesystem::path(chapter).stem().string();
    if (of == "start")
    {
        RecordObjects(element, stem + " start");
        saves[stem] = StartState(element);
        return;
    }
    if (of != "end")
    {
        Fail("a profile_state is of=\"start\" or of=\"end\"");
        return;
    }
    // The end is written as what the chapter changes over its start.
    const auto start = startStates.find(stem);
    std::vector<std::string> composeErrors;
    TiXmlElement end = ProfileChanges::Compose(
        start == startStates.end() ? TiXmlElement("profile_state") : *start->second, element, stem,
        composeErrors);
    for (const std::string& error : composeErrors)
        Fail(error);
    RecordObjects(end, stem + " end");
    // The chapter's end state becomes a step of its walkthrough.
    TiXmlElement step(end);
    // The copy of the end state is turned into a step that expects this state. Steps are appended
    // as they come, so it checks the state at this point of the scenario: the chapter's own steps
    // have to be written above it.
    step.SetValue("step");
    step.RemoveAttribute("of");
    step.SetAttribute("do", "expect_state");
    AddStep(step, chapter);
    // Kept for a later chapter whose start names this one in after="...".
    endStates[stem] = std::make_unique<TiXmlElement>(std::move(end));
}

// Condenses a state into what the manifest keeps: the objects added and deleted, the zones by what
// happened to them, and the flags.
void DataGenerator::RecordObjects(const TiXmlElement& state, const std::string& name)
{
    Vorn::DataManifest::State objects{name, {}, {}, {}, {}, {}, GeneratorAttribute(state, "level")};
    // Pairs each tag with the list it fills, so both kinds of object are read by the same loop.
    for (const auto& [kind, placements] :
         {std::pair{"added", &objects.added}, std::pair{"deleted", &objects.deleted}})
        for (const TiXmlElement* e = state.FirstChildElement(kind); e;
             e = e->NextSiblingElement(kind))
        {
            Vorn::DataManifest::Placement placement{GeneratorAttribute(*e, "level"),
                                                    GeneratorAttribute(*e, "image")};
            TwoInts(GeneratorAttribute(*e, "pos", "0 0"), placement.x, placement.y);
            e->QueryIntAttribute("layer", &placement.layer);
            placements->push_back(placement);
        }
    for (const TiXmlElement* e = state.FirstChildElement("zone"); e;
         e = e->NextSiblingElement("zone"))
    {
        const std::string list = GeneratorAttribute(*e, "list");
        // A zone goes into the list its "list" attribute names; any other name matches none and
        // leaves the zone out.
        for (const auto& [kind, zones] : {std::pair{"disabled", &objects.disabledZones},
                                          std::pair{"enabled", &objects.enabledZones},
                                          std::pair{"unlocked", &objects.unlockedZones}})
            if (list == kind)
                zones->push_back(GeneratorAttribute(*e, "name"));
    }
    // Flags are kept as "name=value", with "empty" for one without a value. They go along with a
    // state but do not by themselves get it recorded.
    for (const TiXmlElement* e = state.FirstChildElement("flag"); e;
         e = e->NextSiblingElement("flag"))
        objects.flags.push_back(GeneratorAttribute(*e, "name") + "=" +
                                GeneratorAttribute(*e, "value", "empty"));
    // A state that changes no object or zone shows nothing new to check.
    if (!objects.added.empty() || !objects.deleted.empty() || !objects.disabledZones.empty() ||
        !objects.enabledZones.empty() || !objects.unlockedZones.empty())
        manifest.AddState(objects);
}

// A start state written out, or after="<chapter stem>": the end state of that chapter (read
// earlier, files go in name order), so each chapter starts exactly where the one before ends.
// The full state is kept for the chapter's end, written as its changes.
std::string DataGenerator::StartState(const TiXmlElement& element)
{
    const std::string stem = std::filesystem::path(chapter).stem().string();
    const std::string after = GeneratorAttribute(element, "after", "");
    if (after.empty())
    {
        // Stored so that the end state can later be composed over it.
        startStates[stem] = std::make_unique<TiXmlElement>(element);
        return SaveFixture::Bytes(element);
    }
    const auto end = endStates.find(after);
    // The named chapter must have been generated already, so its file has to sort before this one.
    // Otherwise the save is empty, no start state is stored and the run fails.
    if (end == endStates.end())
    {
        Fail("no end state of " + after + " before this start state");
        return "";
    }
    auto state = std::make_unique<TiXmlElement>(*end->second);
    // The name is the one thing not taken over from the earlier chapter: it comes from this
    // element, or is "Tester".
    state->SetAttribute("name", GeneratorAttribute(element, "name", "Tester"));
    // The bytes are made before the state is moved into the map, after which the pointer is null.
    const std::string bytes = SaveFixture::Bytes(*state);
    startStates[stem] = std::move(state);
    return bytes;
}

} // namespace DataGen
