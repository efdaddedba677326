#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"

namespace QUAV {

// A map that enumerates in insertion order and can be authored: in content it is a list of
// {"key": ..., "value": ...} entries (JSON objects do not keep their order).
template <class K, class V>
class OrderedMap {
public:
    struct Entry {
        K key{};
        V value{};
        void VisitFields(engine::FieldVisitor& v) {
            v.Field("key", key);
            v.Field("value", value);
        }
    };

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    V* Find(const K& key) {
        for (auto& e : entries_)
            if (e.key == key) return &e.value;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (auto& e : entries_)
            if (e.key == key) return &e.value;
        return nullptr;
    }
    // Throws std::out_of_range for a missing key; never inserts.
    V& At(const K& key) {
        if (V* v = Find(key)) return *v;
        throw std::out_of_range("the given key was not present in the map");
    }
    const V& At(const K& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("the given key was not present in the map");
    }
    // Replaces the value of an existing key in place, or appends the key.
    V& Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return *v;
        }
        entries_.push_back(Entry{key, std::move(value)});
        return entries_.back().value;
    }
    // Appends a new key; throws std::invalid_argument when it is already there.
    V& Add(const K& key, V value) {
        if (ContainsKey(key)) throw std::invalid_argument("an entry with the same key already exists");
        entries_.push_back(Entry{key, std::move(value)});
        return entries_.back().value;
    }
    bool Remove(const K& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->key == key) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries_.size());
        for (auto& e : entries_) keys.push_back(e.key);
        return keys;
    }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The entries themselves, for authoring (FieldVisitor) and bulk edits.
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace QUAV
