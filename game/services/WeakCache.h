#pragma once

#include <map>
#include <memory>
#include <mutex>

namespace Vorn
{

// Values made once per key and shared by everyone who asks while any of them holds one. The
// cache holds them only weakly, so a value goes with its last holder; the entries of values
// gone are swept once the map has doubled since the last sweep.
template <typename Key, typename Value> class WeakCache
{
public:
    // The value of key while one is held, else what make answers (kept unless null).
    template <typename Make> std::shared_ptr<const Value> Get(const Key& key, Make make)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (const auto found = values.find(key); found != values.end())
            if (std::shared_ptr<const Value> held = found->second.lock())
                return held;
        std::shared_ptr<const Value> made = make();
        if (!made)
            return nullptr;
        values[key] = made;
        if (values.size() >= 2 * sweptSize + 16)
        {
            std::erase_if(values, [](const auto& entry) { return entry.second.expired(); });
            sweptSize = values.size();
        }
        return made;
    }

private:
    std::mutex lock;
    std::map<Key, std::weak_ptr<const Value>> values;
    size_t sweptSize = 0;
};

} // namespace Vorn
