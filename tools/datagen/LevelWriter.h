#pragma once

#include "tools/datagen/Manifest.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace DataGen
{

// Writes one level of a chapter: the level file and its part files. The <level> element's
// "path" and "type" name the file and its "level_type"; its other attributes are copied onto
// the level file's root. Children (see kSections in the source): <background> (the
// generated backdrop), <object> (a picture of the background file; drawn when it has a
// "size"), <zone> (a hot zone, attributes copied as written), and the sections whose
// children are copied verbatim into a part file named on the level file's root:
// <find_list> (xo_objects), <containers> (objects_in_containers), <terrain_items>
// (on_terrain_items), <sounds> (sounds); <Phrase> and <Note> (a comic phrase, a note the
// scene adds: copied onto the level file), <frame> (a framed comic panel: its <object>s make its
// frame file, its other children are bubbles, copied); <puzzle> (the puzzle file: its attributes
// and pieces copied, piece pictures drawn when they have a "size").
class LevelWriter
{
public:
    using PictureMaker = std::function<bool(const std::string& path, const TiXmlElement&)>;

    LevelWriter(const TiXmlElement& level, PictureMaker makePicture);

    bool Write(const std::string& dataFolder, Manifest& manifest);
    const std::vector<std::string>& Errors() const { return errors; }

    void Background(const TiXmlElement& element);
    void Object(const TiXmlElement& element);
    void Zone(const TiXmlElement& element);
    void PartFile(const TiXmlElement& element);
    // Comic scenes: a <Phrase> or <Note> child of the level file, as written.
    void SceneLine(const TiXmlElement& element);
    // Framed comic pages: a panel with its frame file and bubbles.
    void Frame(const TiXmlElement& element);
    void Puzzle(const TiXmlElement& element);
    void LawnCells(const TiXmlElement& element);

private:
    std::string PartPath(const char* suffix) const;
    bool DrawObjectPicture(const std::string& picture, const TiXmlElement& element);
    void AddObject(const TiXmlElement& element, const std::string& picture, int queue);
    // The <Object> line of a drawn object (its picture drawn when it has a size); "" on error.
    std::string ObjectXml(const TiXmlElement& element);

    const TiXmlElement& level;
    PictureMaker makePicture;
    std::string path;
    std::string stem;
    std::string backgroundXml;
    std::string zonesXml;
    std::map<std::string, std::string> partsXml; // section name -> its children as XML
    std::string rootChildrenXml;
    std::vector<std::pair<std::string, std::string>> frameFiles;
    std::string puzzleXml;
    Vorn::DataManifest::Level* entry = nullptr;
    std::vector<std::string> errors;
};

} // namespace DataGen
