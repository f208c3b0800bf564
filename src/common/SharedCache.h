#pragma once
// Values made once per key and shared by every thread, for compiled patterns: compiling and
// JIT-compiling one costs more than running it over a post, and the threads of a batch run (or
// the window's capture thread) use the same few again and again.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace common {

template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class SharedCache final {
public:
    /// Holds at most `most` values; when full it starts again (values handed out stay alive
    /// with their holders).
    explicit SharedCache(size_t most) : most_(most) {}

    /// The value for `key`, made by `make()` the first time. `key` may be anything the hash and
    /// the comparison take (a view of the key, looked up without copying it).
    template <class K, class Make> std::shared_ptr<const Value> get(const K& key, Make make) {
        {
            // Found by many threads at once: every capture asks for its patterns.
            std::shared_lock lock(mutex_);
            if (auto it = map_.find(key); it != map_.end()) return it->second;
        }
        // Made under the lock: threads starting together would otherwise all compile the same
        // pattern at once, and making is rare next to finding.
        std::unique_lock lock(mutex_);
        if (auto it = map_.find(key); it != map_.end()) return it->second;
        auto made = std::make_shared<const Value>(make());
        if (map_.size() >= most_) map_.clear();
        return map_.emplace(Key(key), std::move(made)).first->second;
    }

private:
    const size_t most_;
    std::shared_mutex mutex_;
    std::unordered_map<Key, std::shared_ptr<const Value>, Hash, Equal> map_;
};

} // namespace common
