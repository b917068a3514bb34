#pragma once

#include "platform/particles/EmitterDefinition.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Platform
{

// A folder of a particle file: folders and emitters in file order.
struct EmitterFolder
{
    struct Entry
    {
        std::string name;
        std::unique_ptr<EmitterFolder> folder;      // a folder entry
        std::shared_ptr<EmitterDefinition> emitter; // an emitter entry
        bool valid = true;                          // false: the emitter had errors
    };
    EmitterFolder* parent = nullptr;
    std::vector<Entry> entries;
};

// A particle file read into memory (the format is described in EmitterFormat.md beside
// this file). Emitters with faulty fields are kept, marked invalid, and named in the errors.
class EmitterFile
{
public:
    // The file at a program path, looked up through the path resolver; null when it
    // cannot be read or is not well-formed XML (said in errors). What is wrong in a file
    // that was read is also told to the user in one line.
    static std::unique_ptr<EmitterFile> Load(std::string_view path,
                                             std::vector<std::string>& errors);
    static std::unique_ptr<EmitterFile> Parse(const std::string& text,
                                              std::vector<std::string>& errors);

    EmitterFolder& Root() { return root; }
    const EmitterFolder& Root() const { return root; }
    // Every emitter of the file, depth first in file order.
    std::vector<const EmitterFolder::Entry*> Emitters() const;

private:
    EmitterFolder root;
};

} // namespace Vorn::Platform
