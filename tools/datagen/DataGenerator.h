#pragma once

#include "tools/datagen/ItemCatalogue.h"
#include "tools/datagen/Manifest.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace DataGen
{

class Canvas;
struct Box;

// Turns the story definitions of sample/ (one XML file per chapter, read in file-name
// order) into the game's data tree. Each element of a chapter has its handler (see
// kHandlers in the source); a new kind of element is one more handler. What the chapters say
// of their items is gathered from all of them first (ItemCatalogue).
class DataGenerator
{
public:
    // oggEncoder: the datagen-ogg program that encodes the Ogg files at the end.
    DataGenerator(std::string sampleFolder, std::string dataFolder, std::string oggEncoder);
    ~DataGenerator();

    // False (with the errors) when a definition is malformed or a file cannot be written.
    bool Run();
    const Manifest& GetManifest() const { return manifest; }
    const std::vector<std::string>& Errors() const { return errors; }
    // The walkthrough steps of every chapter, in order, as XML.
    std::string Scenario() const { return scenario; }
    // The "save.dat" fixture of each chapter that defines its start, by chapter file stem.
    const std::map<std::string, std::string>& Saves() const { return saves; }

    // Handlers of the chapter elements.
    void Text(const TiXmlElement& element);
    void Font(const TiXmlElement& element);
    void Picture(const TiXmlElement& element);
    void Series(const TiXmlElement& element);
    void Sound(const TiXmlElement& element);
    void Music(const TiXmlElement& element);
    void Level(const TiXmlElement& element);
    void Walkthrough(const TiXmlElement& element);
    void Copy(const TiXmlElement& element);
    // <closeup path=...>: a close-up file, the element without "path", children as written.
    void Closeup(const TiXmlElement& element);
    // <profile_state of="start">: the chapter's save.dat fixture (SaveFixture); of="end": the
    // state expected after the chapter's walkthrough, checked by an "expect_state" step,
    // written as what the chapter changes over its start (ProfileChanges). Its <item name>
    // records get their icon and text from where the item lies.
    void ProfileState(const TiXmlElement& element);
    // <item name="..." called="words" used_at="zone ..." found_at="words">: what the texts call
    // an item the story gives, the zones where it is used and the place it is found at as the
    // texts name it; an item the code makes also names its "text", "item_text", "item_image"
    // and "image".
    void Item(const TiXmlElement& element);
    // The story's reviewed words and phrases (<words>), comma-separated, in lower case.
    void Words(const TiXmlElement& element);

    // Draws and writes one picture (path without extension) from an element's attributes:
    // "size", "kind" (object or background), "shape", "shape_box" (the box "x y w h" the shape
    // fills instead of the whole picture), "colour", "label" (on a picture of an item, the
    // item's name: see LabelOf), "label_box" (the room
    // "x y w h" the label is fitted into, instead of the middle of the shape or the top of a
    // background), "format", "outline" (its width, 2 by default), "opening" (a clear window
    // "x y w h"), "colour_to" (the bottom colour of a background's gradient).
    // variant > 0 changes the colour (button states, animation frames); -1 draws it in grey
    // (the "disabled" and "inert" states of a button, which cannot act). "cells" ("c r") makes
    // a strip of cells, each drawn in its own shade with its number, and "frame_delay" goes
    // with it into the picture's side file.
    bool MakePicture(const std::string& path, const TiXmlElement& element, int variant);

private:
    std::unique_ptr<TiXmlDocument> ReadChapter(const std::string& path);
    void Generate(const TiXmlElement& chapterRoot);
    // The label of a picture: its own, or on a picture of an item the item's name from its
    // declaration (a label of its own there may be one without letters, such as a code; an
    // empty one draws none).
    std::string LabelOf(const std::string& path, const TiXmlElement& element);
    std::string StartState(const TiXmlElement& element);
    // The objects a profile state adds to levels and takes from them, its zones and its flags,
    // into the manifest.
    void RecordObjects(const TiXmlElement& state, const std::string& name);
    // One walkthrough step, tagged with the walkthrough it belongs to.
    void AddStep(const TiXmlElement& step, const std::string& tag);
    bool WriteTexts();
    bool WriteFile(const std::string& path, const std::string& text);
    // A strip of cells, each numbered; the numbers go into the manifest as frame numbers.
    void DrawCells(Canvas& canvas, const std::string& file, const std::string& shape,
                   uint32_t colour, int across, int down);
    // Clears the element's "opening" rectangle; false (with the error) when it is malformed.
    bool ClearOpening(Canvas& canvas, const TiXmlElement& element, const std::string& path);
    // The label fitted into the room and recorded in the manifest; an error when it cannot fit.
    // The box its text covers (empty for none).
    Box DrawLabel(Canvas& canvas, const std::string& file, const std::wstring& text,
                  const std::function<Box(int)>& room, int maxSize, uint32_t behind);
    // A box attribute ("x y w h") inside a width x height picture (none without the
    // attribute); false (with the error) when it is malformed or reaches out of the picture.
    bool ReadBox(const TiXmlElement& element, const char* attribute, const std::string& path,
                 int width, int height, Box& box);
    // The shape, filling the picture or its "shape_box".
    bool FillShape(Canvas& canvas, const TiXmlElement& element, const std::string& path,
                   const std::string& shape, uint32_t colour, int outline);
    // "band" ("top bottom RRGGBB"): a stripe across the picture between those rows. Bands and
    // marks go into the manifest as the marks of the picture file.
    bool DrawBand(Canvas& canvas, const TiXmlElement& element, const std::string& file);
    // "marks" ("shape x y w h RRGGBB; ..."): shapes drawn onto the picture at those places.
    bool DrawMarks(Canvas& canvas, const TiXmlElement& element, const std::string& file);
    // WAV samples now, encoded to Ogg by EncodeOggFiles.
    bool QueueOgg(const std::string& file, const std::vector<int16_t>& samples);
    bool EncodeOggFiles();
    std::string Out(const std::string& path) const { return dataFolder + "/" + path; }
    void Fail(const std::string& message);

    std::string sampleFolder;
    std::string dataFolder;
    std::string oggEncoder;
    std::vector<std::pair<std::string, std::string>> oggJobs; // WAV file, Ogg file
    std::string chapter;
    Manifest manifest;
    ItemCatalogue items;
    std::map<int, std::wstring> texts;
    std::string scenario;
    std::map<std::string, std::string> saves;
    // The full start and end states, by chapter stem.
    std::map<std::string, std::unique_ptr<TiXmlElement>> startStates;
    std::map<std::string, std::unique_ptr<TiXmlElement>> endStates;
    std::vector<std::string> errors;
};

} // namespace DataGen
