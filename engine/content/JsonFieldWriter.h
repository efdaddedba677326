#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace engine {

// Writes an object's fields as JSON. Content style writes vectors, rotations and colours as
// arrays and references as handles (for copying objects); record style writes them as named
// components ({"x", "y", "z"}) and references as null (for plain records on disk).
// Over an ordered document the keys come out in field order.
template <class Json>
class BasicJsonFieldWriter final : public FieldVisitor {
public:
    enum class Style { Content, Record };
    BasicJsonFieldWriter(Json& out, Style style, bool single = false) : out_(out), style_(style), single_(single) {}

    bool IsReading() const override { return false; }
    void Value(std::string_view n, bool& v) override { Slot(n) = v; }
    void Value(std::string_view n, int64_t& v) override { Slot(n) = v; }
    void Value(std::string_view n, double& v) override { Slot(n) = v; }
    void Value(std::string_view n, std::string& v) override { Slot(n) = v; }
    void Value(std::string_view n, Vector2& v) override;
    void Value(std::string_view n, Vector3& v) override;
    void Value(std::string_view n, Vector4& v) override;
    void Value(std::string_view n, Quaternion& v) override;
    void Value(std::string_view n, Color& v) override;
    void EnumValue(std::string_view n, int64_t& v, const EnumMeta*) override { Slot(n) = v; }
    void Reference(std::string_view n, RefSlot& slot) override;
    void Struct(std::string_view n, const std::function<void(FieldVisitor&)>& visit) override;
    void List(std::string_view n, ListAccess& list) override;

private:
    Json& Slot(std::string_view n) { return single_ ? out_ : out_[std::string(n)]; }
    Json Floats(std::initializer_list<std::pair<const char*, float>> parts) const;

    Json& out_;
    Style style_;
    bool single_;
};

using JsonFieldWriter = BasicJsonFieldWriter<nlohmann::json>;
using OrderedJsonFieldWriter = BasicJsonFieldWriter<nlohmann::ordered_json>;

extern template class BasicJsonFieldWriter<nlohmann::json>;
extern template class BasicJsonFieldWriter<nlohmann::ordered_json>;

}  // namespace engine
