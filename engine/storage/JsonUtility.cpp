/*
 * Converts records to and from JSON by letting the record's VisitFields drive a FieldVisitor.
 * Writing goes through OrderedJsonFieldWriter; reading goes through RecordReader, which looks
 * fields up by name in the parsed document and throws RecordError at the first wrong value. Read
 * catches that and turns it into a false return with a text. FromJson in the header visits a copy
 * of the record, so fields filled before a fault never reach the caller.
 */
#include "engine/storage/JsonUtility.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/content/JsonFieldWriter.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/storage/SafeFile.h"

namespace engine {

using nlohmann::json;

namespace {

// A type of its own, so that Read catches faults in the data and lets other exceptions through.
struct RecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Missing fields keep their values, as the usual record serialiser does.
class RecordReader final : public FieldVisitor {
public:
    // `single` is for list elements: the value itself is the field, whatever name is asked for.
    RecordReader(const json& in, bool single = false) : in_(in), single_(single) {}
    bool IsReading() const override { return true; }
    // Null means the field is absent and keeps its value. A key holding JSON null is found, so it
    // does not count as absent.
    const json* Take(std::string_view n) {
        if (single_) return &in_;
        if (!in_.is_object()) return nullptr;
        auto it = in_.find(std::string(n));
        return it == in_.end() ? nullptr : &*it;
    }
    static float Num(const json& j, const char* key, std::string_view field) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number())
            throw RecordError(std::string(field) + "." + key + ": expected a number");
        // A value past the float range would come back as an infinity.
        const double d = j[key].get<double>();
        // Written as a negated <= so that a NaN would be refused too. 1e39 fits a double but not a
        // float and ends here.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
            throw RecordError(std::string(field) + "." + key + ": number out of range");
        return static_cast<float>(d);
    }
    void Value(std::string_view n, bool& v) override {
        if (auto* j = Take(n)) {
            if (!j->is_boolean()) throw RecordError(std::string(n) + ": expected true or false");
            v = j->get<bool>();
        }
    }
    void Value(std::string_view n, int64_t& v) override {
        Integer(n, v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    }
    void Integer(std::string_view n, int64_t& v, int64_t lo, int64_t hi) override {
        if (auto* j = Take(n)) {
            // Read into a local first, so `v` changes only once the range check has passed.
            int64_t got = 0;
            if (!json_input::WholeNumber(*j, got)) throw RecordError(std::string(n) + ": expected a whole number, not " + json_input::Short(*j));
            if (got < lo || got > hi)
                throw RecordError(fmt::format("{}: {} is out of range [{}, {}]", n, json_input::Short(*j), lo, hi));
            v = got;
        }
    }
    void Value(std::string_view n, double& v) override { Real(n, v, std::numeric_limits<double>::max()); }
    void Real(std::string_view n, double& v, double maxMagnitude) override {
        if (auto* j = Take(n)) {
            if (!j->is_number()) throw RecordError(std::string(n) + ": expected a number");
            double got = j->get<double>();
            if (!std::isfinite(got) || std::fabs(got) > maxMagnitude)
                throw RecordError(std::string(n) + ": " + json_input::Short(*j) + " is out of range");
            v = got;
        }
    }
    void Value(std::string_view n, std::string& v) override {
        if (auto* j = Take(n)) {
            if (!j->is_string()) throw RecordError(std::string(n) + ": expected a text");
            v = j->get<std::string>();
        }
    }
    void Value(std::string_view n, Vector2& v) override {
        // Braces evaluate left to right, so a missing x is reported before a missing y, and `v` is
        // assigned only when both parts are good.
        if (auto* j = Take(n)) v = Vector2{Num(*j, "x", n), Num(*j, "y", n)};
    }
    void Value(std::string_view n, Vector3& v) override {
        if (auto* j = Take(n)) v = Vector3{Num(*j, "x", n), Num(*j, "y", n), Num(*j, "z", n)};
    }
    void Value(std::string_view n, Vector4& v) override {
        if (auto* j = Take(n)) v = Vector4{Num(*j, "x", n), Num(*j, "y", n), Num(*j, "z", n), Num(*j, "w", n)};
    }
    void Value(std::string_view n, Quaternion& v) override {
        if (auto* j = Take(n)) v = Quaternion{Num(*j, "x", n), Num(*j, "y", n), Num(*j, "z", n), Num(*j, "w", n)};
    }
    void Value(std::string_view n, Color& v) override {
        if (auto* j = Take(n)) v = Color{Num(*j, "r", n), Num(*j, "g", n), Num(*j, "b", n), Num(*j, "a", n)};
    }
    void EnumValue(std::string_view n, int64_t& v, const EnumMeta*) override {
        if (auto* j = Take(n)) {
            // Records hold enums as numbers; a member name as text is refused.
            if (!j->is_number_integer()) throw RecordError(std::string(n) + ": expected a whole number");
            v = j->get<int64_t>();
        }
    }
    // References are not read from records; the slot keeps what it had.
    void Reference(std::string_view, RefSlot&) override {}
    void Struct(std::string_view n, const std::function<void(FieldVisitor&)>& visit) override {
        if (auto* j = Take(n)) {
            if (!j->is_object()) throw RecordError(std::string(n) + ": expected an object");
            RecordReader r(*j);
            visit(r);
        }
    }
    void List(std::string_view n, ListAccess& list) override {
        if (auto* j = Take(n)) {
            if (!j->is_array()) throw RecordError(std::string(n) + ": expected a list");
            // The length comes from the array, so [5, 7] asks for two elements whatever the list
            // held before.
            list.Resize(j->size());
            for (size_t i = 0; i < j->size(); ++i) {
                // For [5, 7], element 1 gets a reader over the 7, and whatever name it asks for
                // yields that 7. An element visited through Struct gets a by-name reader on its
                // object.
                RecordReader r((*j)[i], true);
                list.Element(i, r);
            }
        }
    }

private:
    // Borrowed: the parsed document must outlive the reader.
    const json& in_;
    bool single_;
};

}  // namespace

std::string JsonUtility::Write(const std::function<void(FieldVisitor&)>& visit, bool pretty) {
    // Ordered, so a file reads in field order (position before rotation, x before w).
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    OrderedJsonFieldWriter w(out, OrderedJsonFieldWriter::Style::Record);
    visit(w);
    // An indent of -1 gives one line without added spaces.
    return out.dump(pretty ? 2 : -1);
}

bool JsonUtility::Read(const std::string& text, const std::function<void(FieldVisitor&)>& visit, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (SafeFile::LooksEmptyOrZeroed(text)) return fail("empty or zero-filled");
    std::string why;
    auto parsed = json_input::Parse(text, kContentJsonLimits, why);
    // rfind from position 0 tests for a prefix: the detail behind "broken JSON" is replaced with
    // one fixed text, while other reasons pass unchanged.
    if (!parsed) return fail(why.rfind("broken JSON", 0) == 0 ? "broken or truncated JSON" : why);
    const json& doc = *parsed;
    if (!doc.is_object()) return fail("expected a JSON object");
    try {
        RecordReader r(doc);
        visit(r);
    } catch (const RecordError& e) {
        return fail(e.what());
    }
    return true;
}

bool JsonUtility::SaveText(const std::filesystem::path& path, const std::string& text) {
    return SafeFile::WriteAtomic(path, text);
}

bool JsonUtility::LoadText(const std::filesystem::path& path, std::string& text, std::string* error) {
    auto data = SafeFile::ReadAll(path);
    if (!data) {
        if (error) *error = "file not found";
        return false;
    }
    // Assigned only on success, so a failed load leaves the caller's text alone.
    text = std::move(*data);
    return true;
}

}  // namespace engine
