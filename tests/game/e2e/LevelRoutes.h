#pragma once

#include <map>
#include <string>

namespace VornTest
{

// The ways between levels that play has taken: a zone clicked on one level that led to
// another. Asked for a way, it names the zone to click first on the fewest levels known.
class LevelRoutes
{
public:
    void Add(const std::string& from, const std::string& to, const std::string& zone);
    // The zone to click on from toward to; "" when no way is known (or from is to).
    std::string FirstZone(const std::string& from, const std::string& to) const;

private:
    std::map<std::string, std::map<std::string, std::string>> ways; // from, to: the zone
};

} // namespace VornTest
