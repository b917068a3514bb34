#include "tools/datagen/Manifest.h"

#include "tools/datagen/TextFile.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace DataGen
{

namespace
{

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '"' ? "&quot;" : c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return out;
}

} // namespace

Manifest::Level& Manifest::AddLevel(const std::string& path, const std::string& type)
{
    levels.push_back({path, type, {}, {}});
    return levels.back();
}

void Manifest::ForgetLabels(const std::string& picture)
{
    std::erase_if(labels, [&](const Label& label) { return label.picture == picture; });
    std::erase_if(marks, [&](const Mark& mark) { return mark.picture == picture; });
}

bool Manifest::HasLevel(const std::string& path) const
{
    const auto folded = [](std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), ::tolower);
        return text;
    };
    return std::any_of(levels.begin(), levels.end(),
                       [&](const Level& level) { return folded(level.path) == folded(path); });
}

bool Manifest::Write(const std::string& path) const
{
    std::ostringstream out;
    out << "<manifest>\n";
    for (const std::string& file : files)
        out << "  <file path=\"" << file << "\"/>\n";
    for (const std::string& sound : sounds)
        out << "  <sound path=\"" << sound << "\"/>\n";
    for (const Label& label : labels)
    {
        char colour[8];
        std::snprintf(colour, sizeof(colour), "%06X", label.rgb & 0xFFFFFFu);
        out << "  <label picture=\"" << label.picture << "\" text=\"" << Escaped(label.text)
            << "\" rect=\"" << label.box.x << ' ' << label.box.y << ' ' << label.box.width << ' '
            << label.box.height << "\" colour=\"" << colour << "\""
            << (label.frameNumber ? " frame_number=\"1\"" : "") << "/>\n";
    }
    for (const Mark& mark : marks)
        out << "  <mark picture=\"" << mark.picture << "\" rect=\"" << mark.box.x << ' '
            << mark.box.y << ' ' << mark.box.width << ' ' << mark.box.height << "\"/>\n";
    for (const TextState& state : textStates)
        out << "  <text_state id=\"" << state.id << "\" since=\"" << Escaped(state.since)
            << "\" until=\"" << Escaped(state.until) << "\" done=\"" << Escaped(state.done)
            << "\"/>\n";
    for (const Item& item : items)
        out << "  <item name=\"" << Escaped(item.name) << "\" called=\"" << Escaped(item.called)
            << "\" used_at=\"" << Escaped(item.usedAt) << "\" found_at=\"" << Escaped(item.foundAt)
            << "\" text=\"" << Escaped(item.text) << "\" item_text=\"" << Escaped(item.itemText)
            << "\" item_image=\"" << Escaped(item.itemImage) << "\" image=\"" << Escaped(item.image)
            << "\"/>\n";
    for (const Level& level : levels)
    {
        out << "  <level path=\"" << level.path << "\" type=\"" << level.type << "\">\n";
        for (const Object& o : level.objects)
            out << "    <object name=\"" << o.name << "\" picture=\"" << o.picture << "\" queue=\""
                << o.queue << "\" rect=\"" << o.x << ' ' << o.y << ' ' << o.width << ' ' << o.height
                << "\" hit=\"" << o.hitX << ' ' << o.hitY << "\"/>\n";
        for (const Zone& z : level.zones)
            out << "    <zone name=\"" << z.name << "\" to=\"" << z.target << "\" rect=\"" << z.x1
                << ' ' << z.y1 << ' ' << z.x2 << ' ' << z.y2 << "\" called=\"" << Escaped(z.called)
                << "\"/>\n";
        out << "  </level>\n";
    }
    for (const State& state : states)
    {
        out << "  <state name=\"" << Escaped(state.name) << "\" level=\"" << Escaped(state.level)
            << "\">\n";
        for (const auto& [kind, placements] :
             {std::pair{"added", &state.added}, std::pair{"deleted", &state.deleted}})
            for (const Placement& p : *placements)
                out << "    <" << kind << " level=\"" << p.level << "\" picture=\"" << p.picture
                    << "\" pos=\"" << p.x << ' ' << p.y << "\" layer=\"" << p.layer << "\"/>\n";
        for (const auto& [kind, zones] : {std::pair{"disabled", &state.disabledZones},
                                          std::pair{"enabled", &state.enabledZones},
                                          std::pair{"unlocked", &state.unlockedZones}})
            for (const std::string& zone : *zones)
                out << "    <" << kind << "_zone name=\"" << Escaped(zone) << "\"/>\n";
        out << "  </state>\n";
    }
    out << "</manifest>\n";
    return TextFile::Write(path, out.str());
}

} // namespace DataGen
