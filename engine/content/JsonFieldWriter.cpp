#include "engine/content/JsonFieldWriter.h"

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

using nlohmann::json;

json JsonFieldWriter::Floats(std::initializer_list<std::pair<const char*, float>> parts) const {
    json out = style_ == Style::Content ? json::array() : json::object();
    for (auto& [name, value] : parts) {
        if (style_ == Style::Content) out.push_back(value);
        else out[name] = value;
    }
    return out;
}

void JsonFieldWriter::Value(std::string_view n, Vector2& v) { Slot(n) = Floats({{"x", v.x}, {"y", v.y}}); }
void JsonFieldWriter::Value(std::string_view n, Vector3& v) { Slot(n) = Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
void JsonFieldWriter::Value(std::string_view n, Vector4& v) {
    Slot(n) = Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
}
void JsonFieldWriter::Value(std::string_view n, Quaternion& v) {
    Slot(n) = Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
}
void JsonFieldWriter::Value(std::string_view n, Color& v) {
    Slot(n) = Floats({{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
}

void JsonFieldWriter::Reference(std::string_view n, RefSlot& slot) {
    Object* o = style_ == Style::Content ? slot.get() : nullptr;
    if (!o) Slot(n) = nullptr;
    else Slot(n) = json{{"$h", {o->handle().index, o->handle().generation}}};
}

void JsonFieldWriter::Struct(std::string_view n, const std::function<void(FieldVisitor&)>& visit) {
    json inner = json::object();
    JsonFieldWriter w(inner, style_);
    visit(w);
    Slot(n) = std::move(inner);
}

void JsonFieldWriter::List(std::string_view n, ListAccess& list) {
    json arr = json::array();
    for (size_t i = 0; i < list.Size(); ++i) {
        json e;
        JsonFieldWriter w(e, style_, true);
        list.Element(i, w);
        arr.push_back(std::move(e));
    }
    Slot(n) = std::move(arr);
}

}  // namespace engine
