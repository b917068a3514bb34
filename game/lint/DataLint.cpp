/*
 * Runs a table of named rules over the game's data folder and collects a message for each fault
 * found. Run enters the folder, loads the texts, creates the file lookup and calls the rules in
 * the order of the table, each with the DataLint itself. The rules ask it for files, pictures,
 * sounds, fonts, texts and the manifest, and answer only through Fail; they do not stop one
 * another. The lookup lives just as long as Run, so the methods that reach through files may be
 * called only from within a rule. The outcome is whether the list of errors is empty at the end.
 */
#include "game/lint/DataLint.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/resources/ImageLib.h"
#include "game/app/CGameApp.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"
#include "game/effects/AnimationFile.h"
#include "game/effects/MeshAnimation.h"
#include "game/frontend/CCreditsBoard.h"
#include "game/lint/CodeNames.h"
#include "game/lint/ComicsLint.h"
#include "game/lint/LawnLint.h"
#include "game/lint/LayoutLint.h"
#include "game/lint/LintFiles.h"
#include "game/lint/LintPicture.h"
#include "game/lint/LocationLint.h"
#include "game/lint/MiniGameLint.h"
#include "game/lint/OpenerLint.h"
#include "game/lint/PictureLint.h"
#include "game/lint/PlaceLinksLint.h"
#include "game/lint/StoryTextLint.h"
#include "game/lint/StoryWordsLint.h"
#include "game/lint/TooltipLint.h"
#include "game/services/DataFile.h"
#include "game/services/GameTextLines.h"
#include "game/services/GameTexts.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/LevelType.h"
#include "platform/particles/EmitterFile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace Vorn
{

namespace
{

namespace fs = std::filesystem;

// Sounds are named without an extension, and SoundExists accepts the name if a file with one of
// these is there.
constexpr const char* kSoundExtensions[] = {".wav", ".ogg", ".au"};

std::string Lower(std::string text)
{
    // Works byte by byte and serves for comparing file names and extensions, such as ".XML" with
    // ".xml". Names and words of the game go through LowerCaseCp1251 instead.
    std::transform(text.begin(), text.end(), text.begin(), ::tolower);
    return text;
}

bool HasExtension(const std::string& path)
{
    // Only the last part of the path is looked at, so a dot in a folder name does not count:
    // "music/disc.1/theme" has no extension, "music/theme.ogg" has one.
    const std::string name = fs::path(path).filename().string();
    return name.find('.') != std::string::npos;
}

// Every XML file of the tree parses.
void XmlParses(DataLint& lint)
{
    // The extension is compared in lower case, so "LEVEL.XML" is parsed as well.
    for (const std::string& file : lint.FilesUnder("data"))
        if (Lower(fs::path(file).extension().string()) == ".xml" && !ParseXmlFile(file))
            lint.Fail(file + ": not well-formed XML");
}

// The emitter names of the particle file, lower case (empty when it does not read).
std::vector<std::string> EmitterNames()
{
    // The load errors are dropped here on purpose of the caller's order: ParticlesLoad loads the
    // same file and reports them. If the file does not load, the list is empty and each emitter a
    // level names is then reported as absent.
    std::vector<std::string> errors, names;
    if (const auto file = Platform::EmitterFile::Load(CGameApp::kParticleFile, errors))
        for (const auto* entry : file->Emitters())
            names.push_back(LowerCaseCp1251(entry->name));
    return names;
}

// An animation file loads without being refused.
void AnimationLoads(DataLint& lint, const std::string& path, const std::string& user)
{
    // Load fills problem when it refuses the file, and user says in the message who named the
    // animation: a level's path or "the code".
    std::string problem;
    if (!AnimationFile::Load(path, &problem))
        lint.Fail(user + ": animation " + problem);
}

// A picture of a background object, or for ".emt" an emitter of the particle file.
void ObjectPictureExists(DataLint& lint, const std::string& level, const std::string& image,
                         const std::vector<std::string>& emitters)
{
    // The marker may stand anywhere in the name. Such an entry has no picture file, so it must not
    // reach PictureExists.
    if (image.find(".emt") == std::string::npos)
    {
        if (!lint.PictureExists(image))
            lint.Fail(level + ": picture " + image + " is missing");
        return;
    }
    // The name is lowered by the same function as the list from EmitterNames; the comparison is
    // exact, so both sides need it.
    const std::string name = LowerCaseCp1251(GetFileName(image, true));
    if (std::find(emitters.begin(), emitters.end(), name) == emitters.end())
        lint.Fail(level + ": emitter " + name + " (" + image + ") is not in " +
                  CGameApp::kParticleFile);
}

// Each level's type, parts, pictures, music and zone targets exist.
void LevelsAreComplete(DataLint& lint)
{
    // Read once before the loop, since the levels share the one particle file.
    const std::vector<std::string> emitters = EmitterNames();
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        if (!root)
        {
            lint.Fail(level.path + ": the level file does not parse");
            continue;
        }
        // A level without the attribute counts as "xo". The type is turned into its LevelType and
        // back: a known name returns unchanged, while an unknown one comes back as a different
        // text and is reported.
        const std::string type = root->AttributeValue("level_type", "xo");
        if (std::string(LevelTypeText(LevelTypeOf(type))) != type)
            lint.Fail(level.path + ": unknown level_type \"" + type + "\"");
        // Music is optional, but when named it must carry its extension, unlike a sound in the
        // sounds file below, where SoundExists adds one.
        if (const XmlAttribute* music = root->FindAttribute("music"))
            if (!HasExtension(music->value) || !lint.FileExists(music->value))
                lint.Fail(level.path + ": music " + music->value + " is missing");
        const std::string background = root->AttributeValue("background");
        // Three cases are told apart: no background named, which is allowed and reaches neither
        // branch; a file that reads, whose objects are checked; and a named file that does not
        // read, which is caught by the else branch. The sounds file below is handled the same way.
        if (const auto objects = background.empty() ? nullptr : ParseXmlFile(background))
        {
            for (const XmlNode* object : objects->children)
            {
                if (object->name != "Object")
                    continue;
                ObjectPictureExists(lint, level.path, object->AttributeValue("image"), emitters);
                const std::string animation = object->AttributeValue("animation");
                if (!animation.empty())
                    AnimationLoads(lint, animation, level.path);
            }
        }
        else if (!background.empty())
            lint.Fail(level.path + ": background file " + background + " is missing");
        const std::string sounds = root->AttributeValue("sounds");
        if (const auto list = sounds.empty() ? nullptr : ParseXmlFile(sounds))
        {
            for (const XmlNode* sound : list->children)
                if (!lint.SoundExists(sound->AttributeValue("path")))
                    lint.Fail(level.path + ": sound " + sound->AttributeValue("path") +
                              " is missing");
        }
        else if (!sounds.empty())
            lint.Fail(level.path + ": sounds file " + sounds + " is missing");
        // An empty target is skipped, because such a zone leads to no level file.
        for (const LintManifest::Zone& zone : level.zones)
            if (!zone.target.empty() && !lint.FileExists(zone.target))
                lint.Fail(level.path + ": zone " + zone.name + " leads to missing " + zone.target);
    }
}

// The particle file reads without a fault and every frame picture it names exists.
void ParticlesLoad(DataLint& lint)
{
    std::vector<std::string> errors;
    const auto file = Platform::EmitterFile::Load(CGameApp::kParticleFile, errors);
    // The errors are reported before file is tested, so faults are told both when the file loads
    // in spite of them and when it does not load at all.
    for (const std::string& error : errors)
        lint.Fail(std::string(CGameApp::kParticleFile) + ": " + error);
    if (!file)
        return;
    for (const auto* entry : file->Emitters())
        for (const auto& part : entry->emitter->parts)
            for (const auto& type : part.types)
                for (const std::string& frame : type.frames->files)
                {
                    // The last four characters are cut off, so "spark.png" becomes "spark" in the
                    // particle folder and PictureExists may find it under another picture
                    // extension. The frame names must therefore end in a dot and three letters.
                    const std::string picture = std::string(CGameApp::kParticleFolder) + "/" +
                                                frame.substr(0, frame.size() - 4);
                    if (!lint.PictureExists(picture))
                        lint.Fail("emitter " + entry->name + ": frame " + picture + " is missing");
                }
}

// Every animation the code names loads.
void AnimationsLoad(DataLint& lint)
{
    for (const std::string& animation : CodeNames::Animations())
        AnimationLoads(lint, animation, "the code");
}

// A picture's side file makes whole cells (columns and rows from 1) that change after a
// positive delay.
void CellStripsAreSound(DataLint& lint)
{
    for (const std::string& file : lint.FilesUnder("images"))
    {
        // Only the XML files beside the pictures are of interest; the pictures themselves are left
        // to other rules.
        if (Lower(fs::path(file).extension().string()) != ".xml")
            continue;
        const auto root = ParseXmlFile(file);
        if (!root)
        {
            lint.Fail(file + ": not well-formed XML");
            continue;
        }
        // A missing count is allowed, as PictureSize reads it as 1. Text that is no number becomes
        // 0 in atoi and fails, the same as an explicit 0 or a negative count.
        for (const char* count : {"cols", "rows"})
            if (const XmlAttribute* value = root->FindAttribute(count))
                if (std::atoi(value->value.c_str()) < 1)
                    lint.Fail(file + ": " + count + " must be 1 or more");
        // Written as "not above 0" so that a value that is not a number fails too; 0.5 passes, 0
        // and "fast" do not.
        if (const XmlAttribute* delay = root->FindAttribute("frame_delay"))
            if (!(std::atof(delay->value.c_str()) > 0))
                lint.Fail(file + ": frame_delay must be above 0");
    }
}

// Every font the code loads reads without an error and measures text.
void FontsLoad(DataLint& lint)
{
    for (const std::string& path : CodeNames::Fonts())
    {
        // The errors are asked for first, and the font is measured only when there are none, so a
        // font that failed to read gives its own messages and not a second one about its width.
        // The sample holds quotes and a backslash beside the letters.
        const std::vector<std::wstring>& errors = lint.FontErrors(path);
        for (const std::wstring& error : errors)
            lint.Fail(path + ": " + Platform::WideToUtf8(error));
        if (errors.empty() && lint.Font(path).MeasureText(L"Tavik '\"\\") <= 0)
            lint.Fail(path + ": text measures nothing");
    }
}

// Everything the code names exists.
void CodeNamesExist(DataLint& lint)
{
    // Levels and fonts are looked up by their exact path, whereas pictures and sounds may be found
    // under one of several extensions.
    for (const std::string& level : CodeNames::Levels())
        if (!lint.FileExists(level))
            lint.Fail("level " + level + " (named by the code) is missing");
    for (const std::string& picture : CodeNames::Pictures())
        if (!lint.PictureExists(picture))
            lint.Fail("picture " + picture + " (named by the code) is missing");
    for (const std::string& sound : CodeNames::Sounds())
        if (!lint.SoundExists(sound))
            lint.Fail("sound " + sound + " (named by the code) is missing");
    for (const std::string& font : CodeNames::Fonts())
        if (!lint.FileExists(font))
            lint.Fail("font " + font + " (named by the code) is missing");
    for (const int id : CodeNames::TextIds())
        if (!lint.Texts().Has(id))
            lint.Fail("text " + std::to_string(id) + " (named by the code) is missing");
}

// Texts used as formats hold exactly their one placeholder; zones name existing texts.
void TextsFit(DataLint& lint)
{
    // A text that does not exist is passed over, as there is nothing to examine. The whole answer
    // of FormatArguments has to equal the single letter, so a text without a placeholder, with
    // more than one or with the wrong kind is reported.
    for (const CodeNames::Format& format : CodeNames::Formats())
        if (lint.Texts().Has(format.id) &&
            FormatArguments(lint.Texts().Lookup(format.id)) != format.argument)
            lint.Fail("text " + std::to_string(format.id) + " must hold exactly one %" +
                      (format.argument[0] == 's' ? "s" : "d"));
    // The number is appended directly, so "Stickers: " passes and "Stickers:" would run into its
    // number.
    for (const int id : CodeNames::TextsBeforeANumber())
        if (lint.Texts().Has(id) && !lint.Texts().Lookup(id).ends_with(L' '))
            lint.Fail("text " + std::to_string(id) + " must end with a space before its number");
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        // A level or zones file that is absent or does not parse leaves zones null, and the loop
        // then walks an empty list.
        const auto root = ParseXmlFile(level.path);
        const std::string zonesPath = root ? root->AttributeValue("transfert_zones") : "";
        const auto zones = zonesPath.empty() ? nullptr : ParseXmlFile(zonesPath);
        for (const XmlNode* zone : zones ? zones->children : std::vector<XmlNode*>{})
            for (const char* attribute : {"text", "locked_text", "no_item_text"})
                if (const XmlAttribute* id = zone->FindAttribute(attribute))
                    if (!lint.Texts().Has(std::atoi(id->value.c_str())))
                        lint.Fail(level.path + ": zone " + zone->AttributeValue("name") +
                                  " names missing text " + id->value);
    }
}

// A picture named with a leading or trailing "_" is taken as another picture's alpha mask,
// and a name holding ".png" or ".jpg" anywhere is preloaded: both only where meant.
void PictureNamesAreSafe(DataLint& lint)
{
    for (const std::string& file : lint.FilesUnder("images"))
    {
        const fs::path path(file);
        const std::string stem = path.stem().string();
        const std::string name = Lower(path.filename().string());
        const size_t jpg = name.find(".jpg"), png = name.find(".png");
        // The first ".jpg" or ".png" must start at the last dot, which makes it the real
        // extension. For "leaf.png" both are at 4 and it passes; for "leaf.png.jpg" the ".png" is
        // at 4 but the last dot at 8, so it fails.
        const size_t dot = name.rfind('.');
        if ((jpg != std::string::npos && jpg != dot) || (png != std::string::npos && png != dot))
            lint.Fail(file + ": \".png\" or \".jpg\" inside the name");
        if (stem.empty() || (stem.front() != '_' && stem.back() != '_'))
            continue;
        // The underscore is taken from the front if there is one there, otherwise from the end:
        // "_leaf" and "leaf_" both give "leaf".
        const std::string base =
            stem.front() == '_' ? stem.substr(1) : stem.substr(0, stem.size() - 1);
        // The picture being masked must lie in the same folder, so only that folder is searched. A
        // mask with its picture beside it raises no message.
        if (!lint.PictureExists((path.parent_path() / base).string()))
            lint.Fail(file + ": names beginning or ending with \"_\" are alpha masks only");
    }
}

// The hit point of each board object lies on it and no object drawn later covers it.
void HitPointsAreFree(DataLint& lint)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        std::vector<const LintManifest::Object*> order;
        // Pointers are sorted instead of the objects, which leaves the manifest's own order as it
        // is.
        for (const LintManifest::Object& object : level.objects)
            order.push_back(&object);
        // A lower queue is drawn earlier. The sort has to be stable: objects with an equal queue
        // keep the order of the manifest, and that order decides which of them lies on top.
        std::stable_sort(order.begin(), order.end(),
                         [](auto* a, auto* b) { return a->queue < b->queue; });
        // The inner loop starts behind i, so an object is compared only with those drawn after it.
        // Swapping the two would report objects that merely lie underneath.
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = i + 1; j < order.size(); ++j)
            {
                const LintManifest::Object& a = *order[i];
                const LintManifest::Object& b = *order[j];
                // Objects without a size (emitters) are neither hit nor in the way.
                if (a.width <= 0 || b.width <= 0)
                    continue;
                // The right and lower edges are outside: an object at x = 10 with width 5 covers
                // 10 to 14, and a hit point at 15 is free. The test uses the whole rectangle,
                // regardless of transparent parts of the picture.
                if (a.hitX >= b.x && a.hitX < b.x + b.width && a.hitY >= b.y &&
                    a.hitY < b.y + b.height)
                    lint.Fail(level.path + ": " + b.name + " covers the hit point of " + a.name);
            }
    }
}

} // namespace

// The word of a text that reads like a name in the data ("flashlight1", "eyebrow_mexican"): an
// underscore, or letters and digits run together; empty when there is none.
std::wstring IdLikeWord(const std::wstring& text)
{
    std::wstring word;
    // Both a letter and a digit are needed, so "1920" and "lamp" pass while "lamp2" does not. An
    // ordinal such as "7th" counts as a name too, so texts have to write it out.
    const auto idLike = [](const std::wstring& w)
    {
        const bool letter = std::any_of(w.begin(), w.end(), ::iswalpha);
        const bool digit = std::any_of(w.begin(), w.end(), ::iswdigit);
        return w.find(L'_') != std::wstring::npos || (letter && digit);
    };
    // The space added at the end closes the last word, which would otherwise never be tested.
    // Every character other than a letter, digit or underscore ends a word, so "crow-bar" is
    // tested as "crow" and "bar".
    for (const wchar_t c : text + L' ')
    {
        if (::iswalnum(c) || c == L'_')
        {
            word += c;
            continue;
        }
        // The first match is returned at once, so a text with several such words is reported once,
        // by its earliest.
        if (idLike(word))
            return word;
        word.clear();
    }
    return L"";
}

// Every label on a picture and every text the player reads is made of words, not of names from
// the data.
void LabelsAndTextsAreWords(DataLint& lint)
{
    // Labels are held as UTF-8 and are widened so that letters outside ASCII are tested as
    // characters and not as single bytes. The word found is turned back for the message.
    for (const LintManifest::Label& label : lint.GetManifest().labels)
        if (const std::wstring word = IdLikeWord(Platform::Utf8ToWide(label.text)); !word.empty())
            lint.Fail(label.picture + ": the label \"" + label.text + "\" reads like a name: \"" +
                      Platform::WideToUtf8(word) + "\"");
    for (const auto& [id, text] : lint.Texts().All())
        if (const std::wstring word = IdLikeWord(text); !word.empty())
            lint.Fail("text " + std::to_string(id) + " reads like a name: \"" +
                      Platform::WideToUtf8(word) + "\"");
}

// The credits name people and roles: no word of them is a path of the sources ("tools/x").
void CreditsNameNoSourcePath(DataLint& lint)
{
    // Without the credits file there is nothing to read, and the rule ends without a message.
    const auto bytes = ReadDataFile(CCreditsBoard::kCreditsFile);
    if (!bytes)
        return;
    // The words are split at white space only, so punctuation stays attached. A slash or backslash
    // anywhere in a word is enough, which means that "and/or" is refused as well.
    std::wistringstream words(DecodeUnicodeText(*bytes));
    for (std::wstring word; words >> word;)
        if (word.find_first_of(L"/\\") != std::wstring::npos)
            lint.Fail(std::string(CCreditsBoard::kCreditsFile) + ": the credits name the path \"" +
                      Platform::WideToUtf8(word) + "\"");
}

// The decode board's words: each letter on a key (else it can never be revealed), and two
// different words at least (a failed word is followed by another one).
void DecodeWordsAreGuessable(DataLint& lint)
{
    const GameTexts& texts = lint.Texts();
    // The keyboard rows are texts with consecutive ids from kFirstRowText. Their words are
    // gathered into one list, as it does not matter here in which row a key stands.
    std::vector<std::wstring> keys;
    for (int row = 0; row < CDecodingRecordsBoard::kRowCount; ++row)
        SplitWideWords(texts.Lookup(CDecodingRecordsBoard::kFirstRowText + row), keys);
    // Keys and words are lowered by the same function, so a capital on a key still matches a small
    // letter in a word.
    for (std::wstring& key : keys)
        key = LowerCaseCp1251W(key);
    std::vector<std::wstring> words;
    for (int id = CDecodingRecordsBoard::kFirstWordText; id <= CDecodingRecordsBoard::kLastWordText;
         ++id)
    {
        // Ids in the range without a text are skipped, so the range may have gaps. The last id
        // belongs to the range.
        const std::wstring word = LowerCaseCp1251W(texts.Lookup(id));
        if (word.empty())
            continue;
        // The letter is made into a string of one character to compare it with whole keys, so a
        // key with a longer caption does not stand for the letters in it. A space or hyphen in a
        // word needs a key too.
        for (wchar_t letter : word)
            if (std::find(keys.begin(), keys.end(), std::wstring(1, letter)) == keys.end())
                lint.Fail("text " + std::to_string(id) + ": \"" +
                          Platform::WideToUtf8(std::wstring(1, letter)) + "\" is on no key");
        // Words are compared after lowering, so "Mower" and "mower" count as one word towards the
        // two that are needed.
        if (std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(word);
    }
    if (words.size() < 2)
        lint.Fail("the decode words need two different words");
}

const std::vector<DataLint::Rule>& DataLint::Rules()
{
    // Built at the first call and shared afterwards. An entry pairs a readable name with a
    // function taking the DataLint; Run calls them from top to bottom, so the messages follow this
    // order. A new rule takes effect only once it is entered here.
    static const std::vector<Rule> rules = {
        {"xml parses", XmlParses},
        {"levels are complete", LevelsAreComplete},
        {"code names exist", CodeNamesExist},
        {"fonts load", FontsLoad},
        {"texts fit", TextsFit},
        {"picture names are safe", PictureNamesAreSafe},
        {"hit points are free", HitPointsAreFree},
        {"particles load", ParticlesLoad},
        {"animations load", AnimationsLoad},
        {"cell strips are sound", CellStripsAreSound},
        {"listed objects exist", LocationLint::ListedObjectsExist},
        {"item pictures exist", LocationLint::ItemPicturesExist},
        {"close-up pictures exist", LocationLint::CloseUpPicturesExist},
        {"location texts exist", LocationLint::LocationTextsExist},
        {"dialog zones take a held item", LocationLint::DialogZonesTakeAHeldItem},
        {"item zones say what they want", LocationLint::ItemZonesSayWhatTheyWant},
        {"zones show a pointer", LocationLint::ZonesShowAPointer},
        {"sparkles stay off taken objects", LocationLint::SparklesStayOffTakenObjects},
        {"found things keep clear of the detector",
         LocationLint::FoundThingsKeepClearOfTheDetector},
        {"comics are complete", ComicsAreComplete},
        {"waiting panels say so", WaitingPanelsSaySo},
        {"handovers are said", HandoversAreSaid},
        {"decode words are guessable", DecodeWordsAreGuessable},
        {"labels and texts are words", LabelsAndTextsAreWords},
        {"credits name no source path", CreditsNameNoSourcePath},
        {"labels fit and stand out", PictureLint::LabelsFitAndStandOut},
        {"labels keep clear of marks", PictureLint::LabelsKeepClearOfMarks},
        {"labels are distinct", PictureLint::LabelsAreDistinct},
        {"texts stand out", PictureLint::TextsStandOut},
        {"buttons are labelled", PictureLint::ButtonsAreLabelled},
        {"arrows point their way", PictureLint::ArrowsPointTheirWay},
        {"close-ups are centred", PictureLint::CloseUpsAreCentred},
        {"item pictures clear their caption", PictureLint::ItemPicturesClearTheirCaption},
        {"item icons match their pictures", PictureLint::ItemIconsMatchTheirPictures},
        {"bubbles hold their text", PictureLint::BubblesHoldTheirText},
        {"zones are drawn", PictureLint::ZonesAreDrawn},
        {"exits carry arrows", LocationLint::ExitsCarryArrows},
        {"signs name their place", LocationLint::SignsNameTheirPlace},
        {"zones keep off places left empty", LocationLint::ZonesKeepOffPlacesLeftEmpty},
        {"zones lie over what they name", LocationLint::ZonesLieOverWhatTheyName},
        {"unlabelled things are parts of labelled ones",
         LocationLint::UnlabelledThingsArePartsOfLabelledOnes},
        {"arrow signs lead somewhere", LocationLint::ArrowSignsLeadSomewhere},
        {"ways and their signs agree", LocationLint::WaysAndTheirSignsAgree},
        {"signs name one place each", LocationLint::SignsNameOnePlaceEach},
        {"signs are capitalised", LocationLint::SignsAreCapitalised},
        {"labelled things answer a click", PictureLint::LabelledThingsAnswerAClick},
        {"labels and their tooltips agree", PictureLint::LabelsAndTheirTooltipsAgree},
        {"added things answer about themselves", PictureLint::AddedThingsAnswerAboutThemselves},
        {"added things are labelled or parts", PictureLint::AddedThingsAreLabelledOrParts},
        {"shadows join their things", PictureLint::ShadowsJoinTheirThings},
        {"level labels are uncovered", LayoutLint::LevelLabelsAreUncovered},
        {"effects keep clear of labels", LayoutLint::EffectsKeepClearOfLabels},
        {"close-up labels are uncovered", LayoutLint::CloseUpLabelsAreUncovered},
        {"the charging text is clear", LayoutLint::ChargingTextIsClear},
        {"the start help keeps clear", LayoutLint::StartHelpKeepsClear},
        {"labels are not cut by a close-up", LayoutLint::LabelsAreNotCutByACloseUp},
        {"the greeting lies in its frame", LayoutLint::GreetingLiesInItsFrame},
        {"mini-game buttons are clear", LayoutLint::MiniGameButtonsAreClear},
        {"the crow-bar band is its hit window", MiniGameLint::CrowBarBandIsTheHitWindow},
        {"the mower shows where each part goes", MiniGameLint::MowerShowsWhereEachPartGoes},
        {"the mower's parts keep their colour", MiniGameLint::MowerPartsKeepTheirColour},
        {"the crow-bar game says what it takes and gives",
         MiniGameLint::CrowBarGameSaysWhatItTakesAndGives},
        {"the decode keyboard has every letter", MiniGameLint::DecodeKeyboardHasEveryLetter},
        {"the lawn is drawn before it is mown", LawnLint::LawnIsDrawnBeforeItIsMown},
        {"the lawn keeps clear of labels", LawnLint::LawnKeepsClearOfLabels},
        {"turned pictures carry no words", MiniGameLint::TurnedPicturesCarryNoWords},
        {"the laser lock's parts say what they are", MiniGameLint::LaserLockPartsSayWhatTheyAre},
        {"dress-up pieces lie on the figure", MiniGameLint::DressUpPiecesLieOnTheFigure},
        {"account book frames sit on their digits",
         MiniGameLint::AccountBookFramesSitOnTheirDigits},
        {"loose puzzle pieces stay readable", MiniGameLint::LoosePuzzlePiecesStayReadable},
        {"tray rules tell of later outlines", MiniGameLint::TrayRulesTellOfLaterOutlines},
        {"profile dialogs are laid out", LayoutLint::ProfileDialogsAreLaidOut},
        {"panels lie on the screen", LayoutLint::PanelsLieOnTheScreen},
        {"drifting pictures are scenery", LayoutLint::DriftingPicturesAreScenery},
        {"locked texts fit the panel", LayoutLint::LockedTextsFitThePanel},
        {"backings hold their text", TooltipLint::BackingsHoldTheirText},
        {"the strike line is whole", TooltipLint::StrikeLineIsWhole},
        {"cursors keep clear of tooltips", TooltipLint::CursorsKeepClearOfTooltips},
        {"tooltips keep clear of labels", TooltipLint::TooltipsKeepClearOfLabels},
        {"items have one name", StoryTextLint::ItemsHaveOneName},
        {"the hint help names what the screen shows",
         StoryTextLint::HintHelpNamesWhatTheScreenShows},
        {"list lines name their objects", StoryTextLint::ListLinesNameTheirObjects},
        {"passing states are tied", StoryTextLint::PassingStatesAreTied},
        {"items say where they lie", StoryTextLint::ItemsSayWhereTheyLie},
        {"places of items hold either way", StoryTextLint::PlacesOfItemsHoldEitherWay},
        {"found texts say what things are for", StoryTextLint::FoundTextsSayWhatThingsAreFor},
        {"things there are on the screen", StoryTextLint::ThingsThereAreOnTheScreen},
        {"things at places are shown", StoryTextLint::ThingsAtPlacesAreShown},
        {"closed ways are said", StoryTextLint::ClosedWaysAreSaid},
        {"notes speak to the player", StoryTextLint::NotesSpeakToThePlayer},
        {"items asked for are the ones taken", StoryTextLint::ItemsAskedForAreTheOnesTaken},
        {"refusals name their openers", OpenerLint::RefusalsNameTheirOpeners},
        {"close-up refusals name their openers", OpenerLint::CloseUpRefusalsNameTheirOpeners},
        {"words are shown or listed", StoryWordsLint::WordsAreShownOrListed},
        {"places set beyond others are linked", PlaceLinksLint::PlacesSetBeyondOthersAreLinked},
        {"places named can be reached", PlaceLinksLint::PlacesNamedCanBeReached},
    };
    return rules;
}

DataLint::DataLint(std::string folder, const LintManifest& generated)
    : dataFolder(std::move(folder)), manifest(generated)
{
    // Groups the labels by picture for LabelsOf, leaving out those marked as frame numbers. The
    // pointers refer to elements of manifest.labels, so that list must not grow or be replaced
    // while they are in use. The key has no extension, so a picture is found whichever kind of
    // file the label was made for.
    for (const LintManifest::Label& label : manifest.labels)
        if (!label.frameNumber)
            labelsByPicture[LintPicture::WithoutExtension(label.picture)].push_back(&label);
}

// Defined where LintFiles is a complete type, which the unique_ptr in files needs in order to
// delete it.
DataLint::~DataLint() = default;

bool DataLint::Run()
{
    // The paths in the data are relative to its folder, so the working directory is changed before
    // the texts are loaded or the file lookup is made. It applies to the whole process and is put
    // back at the end. A relative dataFolder is resolved against the directory in force at the
    // call.
    const fs::path before = fs::current_path();
    fs::current_path(dataFolder);
    texts.Load();
    files = std::make_unique<LintFiles>();
    for (const Rule& rule : Rules())
        rule.check(*this);
    // Dropped before the directory is restored, as the lookup belongs to the data folder. Fonts
    // and error lists obtained through it must not be used after this.
    files.reset();
    fs::current_path(before);
    // The list is not emptied at the start, so the answer covers every message recorded so far.
    return errors.empty();
}

void DataLint::Fail(const std::string& message)
{
    // Only records the message; the calling rule goes on and can report further faults in the same
    // pass.
    errors.push_back(message);
}

bool DataLint::FileExists(const std::string& path) const
{
    return files->Exists(path);
}

bool DataLint::PictureExists(const std::string& path) const
{
    // A name with an extension is tried as it stands first. If that fails, the extensions are
    // still appended, so a name with a dot of its own, such as "door.open", can be found as a
    // picture with that stem.
    if (HasExtension(path) && FileExists(path))
        return true;
    return std::any_of(std::begin(LintFiles::kPictureExtensions),
                       std::end(LintFiles::kPictureExtensions),
                       [&](const char* extension) { return FileExists(path + extension); });
}

bool DataLint::SoundExists(const std::string& path) const
{
    // The extension is always appended, so the path must come without one.
    return std::any_of(std::begin(kSoundExtensions), std::end(kSoundExtensions),
                       [&](const char* extension) { return FileExists(path + extension); });
}

std::pair<int, int> DataLint::PictureSize(const std::string& path)
{
    // The cache is keyed without the extension, so "images/lamp" and "images/lamp.png" share one
    // entry and the picture is read once.
    const std::string picture = LintPicture::WithoutExtension(path);
    if (const auto known = pictureSizes.find(picture); known != pictureSizes.end())
        return known->second;
    const LintPicture pixels = LintPicture::Load(path);
    const auto side = ParseXmlFile(picture + ".xml");
    // The side file gives the columns and rows of a strip, and the size returned is that of one
    // cell: 256 by 64 pixels with cols 4 and rows 1 give 64 by 64. Without a side file the picture
    // is a single cell. The lower bound of 1 keeps a count of 0 from causing a division by zero;
    // CellStripsAreSound reports such a count.
    const int across = side ? std::max(1, std::atoi(side->AttributeValue("cols", "1").c_str())) : 1;
    const int down = side ? std::max(1, std::atoi(side->AttributeValue("rows", "1").c_str())) : 1;
    return pictureSizes[picture] = {pixels.width / across, pixels.height / down};
}

const std::vector<const LintManifest::Label*>& DataLint::LabelsOf(const std::string& picture) const
{
    // Kept for the whole run of the program, so that a picture without labels can also be answered
    // with a reference. The path must be given without its extension, since it is compared with
    // the keys as it stands.
    static const std::vector<const LintManifest::Label*> none;
    const auto labels = labelsByPicture.find(picture);
    return labels == labelsByPicture.end() ? none : labels->second;
}

ImageFont& DataLint::Font(const std::string& path)
{
    // The font and the list from FontErrors come from the same FontAt entry for a path. A caller
    // should look at the errors before relying on what the font measures, as FontsLoad does.
    return files->FontAt(path).font;
}

const std::vector<std::wstring>& DataLint::FontErrors(const std::string& path)
{
    return files->FontAt(path).host.errors;
}

std::vector<std::string> DataLint::FilesUnder(const std::string& folder) const
{
    return files->FilesUnder(folder);
}

} // namespace Vorn
