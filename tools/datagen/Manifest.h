#pragma once

#include "tools/datagen/Canvas.h"
#include "tools/manifest/DataManifest.h"

#include <string>
#include <vector>

namespace DataGen
{

// The manifest as the generator makes it, entry by entry (see Vorn::DataManifest).
class Manifest
{
public:
    void AddFile(const std::string& path) { data.files.push_back(path); }
    void AddSound(const std::string& path) { data.sounds.push_back(path); }
    Vorn::DataManifest::Level& AddLevel(const std::string& path, const std::string& type);
    // Paths compared with letter case folded, as the game finds files.
    bool HasLevel(const std::string& path) const;
    void AddLabel(const std::string& picture, const std::string& text, const Box& box, uint32_t rgb,
                  bool frameNumber);
    void AddMark(const std::string& picture, const Box& box);
    // A picture drawn again keeps only the labels and marks of its last drawing.
    void ForgetLabels(const std::string& picture);
    void AddTextState(const Vorn::DataManifest::TextState& state)
    {
        data.textStates.push_back(state);
    }
    void AddState(const Vorn::DataManifest::State& state) { data.states.push_back(state); }
    void AddItem(const Vorn::DataManifest::Item& item) { data.items.push_back(item); }
    void AddWord(const std::string& word) { data.words.push_back(word); }

    const Vorn::DataManifest& Data() const { return data; }

    bool Write(const std::string& path) const;

private:
    Vorn::DataManifest data;
};

} // namespace DataGen
