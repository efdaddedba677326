#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

// The serialiser of plain records (structs with VisitFields): vectors as {"x","y","z"},
// quaternions as {"x","y","z","w"}, colours as {"r","g","b","a"}, enums as numbers.
class JsonUtility {
public:
    template <class T>
    static std::string ToJson(const T& record, bool pretty = false) {
        return Write([&](FieldVisitor& v) { const_cast<T&>(record).VisitFields(v); }, pretty);
    }
    // False (with `error` set) for empty, truncated, zero-filled or mistyped text; the record
    // is then left as it was, so callers keep their defaults.
    template <class T>
    static bool FromJson(const std::string& text, T& record, std::string* error = nullptr) {
        T copy = record;
        if (!Read(text, [&](FieldVisitor& v) { copy.VisitFields(v); }, error)) return false;
        record = std::move(copy);
        return true;
    }
    // Whole-file forms over the atomic writer.
    template <class T>
    static bool Save(const std::filesystem::path& path, const T& record) {
        return SaveText(path, ToJson(record, true));
    }
    template <class T>
    static bool Load(const std::filesystem::path& path, T& record, std::string* error = nullptr) {
        std::string text;
        if (!LoadText(path, text, error)) return false;
        return FromJson(text, record, error);
    }

private:
    static std::string Write(const std::function<void(FieldVisitor&)>& visit, bool pretty);
    static bool Read(const std::string& text, const std::function<void(FieldVisitor&)>& visit, std::string* error);
    static bool SaveText(const std::filesystem::path& path, const std::string& text);
    static bool LoadText(const std::filesystem::path& path, std::string& text, std::string* error);
};

}  // namespace engine
