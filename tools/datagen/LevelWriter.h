#pragma once

#include "tools/datagen/Manifest.h"

#include <functional>
#include <string>
#include <vector>

class TiXmlElement;

namespace DataGen
{

// Writes one level of a chapter: the level file and its part files. The <level> element's
// "path" and "type" name the file and its "level_type"; its other attributes are copied onto
// the level file's root. Children (see kSections in the source): <background> (the
// generated backdrop), <object> (a picture of the background file; drawn when it has a
// "size"), <zone> (a hot zone, attributes copied as written), <puzzle> (the puzzle file: its
// attributes and pieces copied, piece pictures drawn when they have a "size").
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
    void Puzzle(const TiXmlElement& element);
    void LawnCells(const TiXmlElement& element);

private:
    std::string PartPath(const char* suffix) const;
    void AddObject(const TiXmlElement& element, const std::string& picture, int queue);

    const TiXmlElement& level;
    PictureMaker makePicture;
    std::string path;
    std::string stem;
    std::string backgroundXml;
    std::string zonesXml;
    std::string puzzleXml;
    // Elements of the level file's root itself.
    std::string rootChildrenXml;
    Manifest::Level* entry = nullptr;
    std::vector<std::string> errors;
};

} // namespace DataGen
