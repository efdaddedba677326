/*
 * Turns the fields an object reports to a visitor into a JSON tree. Simple values go straight into
 * the slot for their name, while structs and lists are built apart by a nested writer of the same
 * style and then moved into place.
 */
#include "engine/content/JsonFieldWriter.h"

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

template <class Json>
Json BasicJsonFieldWriter<Json>::Floats(std::initializer_list<std::pair<const char*, float>> parts) const {
    // The container kind is set first, so (1, 2) becomes [1, 2] in content style and {"x": 1, "y":
    // 2} in record style.
    Json out = style_ == Style::Content ? Json::array() : Json::object();
    for (auto& [name, value] : parts) {
        if (style_ == Style::Content) out.push_back(value);
        else out[name] = value;
    }
    return out;
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view n, Vector2& v) {
    Slot(n) = Floats({{"x", v.x}, {"y", v.y}});
}
template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view n, Vector3& v) {
    Slot(n) = Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}});
}
template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view n, Vector4& v) {
    Slot(n) = Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
}
template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view n, Quaternion& v) {
    Slot(n) = Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
}
template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view n, Color& v) {
    Slot(n) = Floats({{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Reference(std::string_view n, RefSlot& slot) {
    // An empty slot and record style both end as null; otherwise index and generation are written
    // together as {"$h": [index, generation]}.
    Object* o = style_ == Style::Content ? slot.get() : nullptr;
    if (!o) Slot(n) = nullptr;
    else Slot(n) = Json{{"$h", {o->handle().index, o->handle().generation}}};
}

template <class Json>
void BasicJsonFieldWriter<Json>::Struct(std::string_view n, const std::function<void(FieldVisitor&)>& visit) {
    // Starting as an object makes a struct without fields come out as {} and not null.
    Json inner = Json::object();
    BasicJsonFieldWriter w(inner, style_);
    visit(w);
    Slot(n) = std::move(inner);
}

template <class Json>
void BasicJsonFieldWriter<Json>::List(std::string_view n, ListAccess& list) {
    Json arr = Json::array();
    for (size_t i = 0; i < list.Size(); ++i) {
        // Each element gets a fresh value and a writer in single mode, where Slot ignores the name
        // and the element fills the whole value.
        Json e;
        BasicJsonFieldWriter w(e, style_, true);
        list.Element(i, w);
        arr.push_back(std::move(e));
    }
    Slot(n) = std::move(arr);
}

// The member bodies are visible only here, so another JSON type needs its own line here and in the
// header.
template class BasicJsonFieldWriter<nlohmann::json>;
template class BasicJsonFieldWriter<nlohmann::ordered_json>;

}  // namespace engine
