/*
 * Builds game objects from JSON documents and copies existing ones, both through the same field
 * visitors. Objects and components are first created inert in a staging scene, then their fields
 * are read, and references are resolved last, when every possible target exists. A LoadContext
 * carries the ids, the original-to-copy map and the queued references between these phases.
 * Activate and Clone then move the finished roots into a real scene and start them. A ContentError
 * with file and field path stops a build, while Clone logs it and returns null. The layer name
 * table at the end is loaded through the same parser.
 */
#include "engine/content/ContentLoader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/content/JsonFieldWriter.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/SceneManager.h"

namespace engine {

using nlohmann::json;

namespace {

// A reference waiting for every object of the file to exist.
struct PendingRef {
    RefSlot slot;
    // The "#id" or "@path" text as authored; it stays empty when the reference came as a handle.
    std::string token;
    Handle handle;  // for copies: the original's target
    std::string where;
};

// The state of one load or one copy. The ids and the copy map are filled while objects are made
// and are looked up in ResolveRefs, so a reference may name an object that comes later in the
// file.
struct LoadContext {
    std::string file;
    std::unordered_map<std::string, GameObject*> ids;
    std::unordered_map<uint32_t, Object*> remap;  // original slot index -> copy (clones)
    std::vector<PendingRef> refs;
    std::vector<GameObject*> created;  // roots, for cleanup

    // Does not return, so the readers below can go straight on after a failed check without an
    // else branch.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const { throw ContentError(file, where, what); }
};

// Builds the dotted path shown in errors: "Door" and "speed" give "Door.speed". An empty name adds
// nothing, so a path such as "orbits[1]" gets no trailing dot.
std::string Join(const std::string& where, std::string_view name) {
    if (name.empty()) return where;
    return where.empty() ? std::string(name) : where + "." + std::string(name);
}

// Takes an array of exactly n numbers. On false, out may already hold the first values, so callers
// use it only after success.
bool ReadFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        double d = j[i].get<double>();
        // Checked before the cast, because converting a double beyond float's range is undefined:
        // 1e39 is refused, as a float ends near 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Fills an object's fields from JSON as its VisitFields names them. A field missing from the JSON
// keeps the value it had, which is how defaults and template values survive. A value of the wrong
// kind fails with its path.
class JsonReader final : public FieldVisitor {
public:
    // Reads named fields of `obj`, or, with single set, the one value itself (list elements).
    JsonReader(LoadContext& ctx, const json& obj, std::string where, bool single = false)
        : ctx_(ctx), obj_(obj), where_(std::move(where)), single_(single) {}

    bool IsReading() const override { return true; }

    // Finds a field's JSON, or null when it is absent, and notes the name as consumed so that
    // CheckUnknown can tell leftovers apart. In single mode the name is ignored and the whole
    // value is returned, since a list element has no key.
    const json* Take(std::string_view name) {
        if (single_) return &obj_;
        if (!obj_.is_object()) return nullptr;
        auto it = obj_.find(std::string(name));
        if (it == obj_.end()) return nullptr;
        consumed_.insert(std::string(name));
        return &*it;
    }
    std::string At(std::string_view name) const { return Join(where_, name); }

    void Value(std::string_view n, bool& v) override {
        if (auto* j = Take(n)) {
            if (!j->is_boolean()) ctx_.Fail(At(n), "expected true or false");
            v = j->get<bool>();
        }
    }
    void Value(std::string_view n, int64_t& v) override {
        Integer(n, v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    }
    // The caller passes the range of the real field type, and v is written only after both checks:
    // with a range of [0, 255] the value 300 fails instead of being cut to fit.
    void Integer(std::string_view n, int64_t& v, int64_t lo, int64_t hi) override {
        if (auto* j = Take(n)) {
            int64_t got = 0;
            if (!json_input::WholeNumber(*j, got)) ctx_.Fail(At(n), "expected an integer, not " + json_input::Short(*j));
            if (got < lo || got > hi)
                ctx_.Fail(At(n), fmt::format("{} is out of range [{}, {}]", json_input::Short(*j), lo, hi));
            v = got;
        }
    }
    void Value(std::string_view n, double& v) override { Real(n, v, std::numeric_limits<double>::max()); }
    // The largest magnitude comes from the caller, so a field narrower than a double can refuse a
    // number that it could not hold.
    void Real(std::string_view n, double& v, double maxMagnitude) override {
        if (auto* j = Take(n)) {
            if (!j->is_number()) ctx_.Fail(At(n), "expected a number");
            double got = j->get<double>();
            if (!std::isfinite(got) || std::fabs(got) > maxMagnitude)
                ctx_.Fail(At(n), json_input::Short(*j) + " is out of range");
            v = got;
        }
    }
    void Value(std::string_view n, std::string& v) override {
        if (auto* j = Take(n)) {
            if (!j->is_string()) ctx_.Fail(At(n), "expected a text");
            v = j->get<std::string>();
        }
    }
    void Value(std::string_view n, Vector2& v) override {
        if (auto* j = Take(n)) {
            float f[2];
            if (!ReadFloats(*j, f, 2)) ctx_.Fail(At(n), "expected [x, y]");
            v = Vector2{f[0], f[1]};
        }
    }
    void Value(std::string_view n, Vector3& v) override {
        if (auto* j = Take(n)) {
            float f[3];
            if (!ReadFloats(*j, f, 3)) ctx_.Fail(At(n), "expected [x, y, z]");
            v = Vector3{f[0], f[1], f[2]};
        }
    }
    void Value(std::string_view n, Vector4& v) override {
        if (auto* j = Take(n)) {
            float f[4];
            if (!ReadFloats(*j, f, 4)) ctx_.Fail(At(n), "expected [x, y, z, w]");
            v = Vector4{f[0], f[1], f[2], f[3]};
        }
    }
    void Value(std::string_view n, Quaternion& v) override {
        if (auto* j = Take(n)) {
            float f[4];
            // The length of the array decides the meaning: three numbers are Euler angles, four
            // are the quaternion's own components, taken as they stand. ReadFloats checks the size
            // first, so the two forms cannot be confused.
            if (ReadFloats(*j, f, 3)) v = Quaternion::Euler(f[0], f[1], f[2]);
            else if (ReadFloats(*j, f, 4)) v = Quaternion{f[0], f[1], f[2], f[3]};
            else ctx_.Fail(At(n), "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        }
    }
    void Value(std::string_view n, Color& v) override {
        if (auto* j = Take(n)) {
            float f[4] = {0, 0, 0, 1};
            if (ReadFloats(*j, f, 3) || ReadFloats(*j, f, 4)) {
                // Three numbers leave the colour opaque; only a fourth one sets alpha.
                v = Color{f[0], f[1], f[2], j->size() == 4 ? f[3] : 1.f};
            } else if (j->is_string() && (j->get<std::string>().size() == 7 || j->get<std::string>().size() == 9) &&
                       j->get<std::string>()[0] == '#') {
                std::string s = j->get<std::string>();
                // Reads two hex digits as a fraction of 255. For "#FF8000" the offsets 1, 3 and 5
                // give 1, 128/255 (about 0.502) and 0; a text of nine characters has its alpha at
                // offset 7.
                auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
                try {
                    v = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
                } catch (const std::exception&) {
                    ctx_.Fail(At(n), "expected a colour \"#RRGGBB\"");
                }
            } else {
                ctx_.Fail(At(n), "expected a colour [r, g, b, a] or \"#RRGGBB\"");
            }
        }
    }
    void EnumValue(std::string_view n, int64_t& v, const EnumMeta* meta) override {
        if (auto* j = Take(n)) {
            if (j->is_number_integer()) {
                v = j->get<int64_t>();
            } else if (j->is_string() && meta) {
                // A name is turned into its number through the enum's metadata; without metadata a
                // name cannot be looked up and is refused below.
                auto val = meta->ValueOf(j->get<std::string>());
                if (!val) ctx_.Fail(At(n), "'" + j->get<std::string>() + "' is no member of " + meta->typeName());
                v = *val;
            } else {
                ctx_.Fail(At(n), "expected an enum member name or number");
            }
        }
    }
    // Checks only the form of a reference and queues it, since its target may not exist yet. Null
    // and an empty text need no target and clear the slot at once.
    void Reference(std::string_view n, RefSlot& slot) override {
        if (auto* j = Take(n)) {
            PendingRef p{slot, "", {}, At(n)};
            if (j->is_null()) {
                slot.set(nullptr);
                return;
            }
            if (j->is_string()) {
                p.token = j->get<std::string>();
                if (p.token.empty()) {
                    slot.set(nullptr);
                    return;
                }
                if (p.token[0] != '#' && p.token[0] != '@')
                    ctx_.Fail(At(n), "a reference is \"#id\" or \"@path\", not '" + p.token + "'");
            } else if (j->is_object() && j->contains("$h")) {
                // The handle form carries a slot index and a second number, both of which must fit
                // 32 bits. ResolveRefs looks the index up among the copies first.
                const json& h = (*j)["$h"];
                if (!h.is_array() || h.size() != 2 || !h[0].is_number_unsigned() || !h[1].is_number_unsigned() ||
                    h[0].get<uint64_t>() > UINT32_MAX || h[1].get<uint64_t>() > UINT32_MAX)
                    ctx_.Fail(At(n), "a handle \"$h\" is a pair of whole numbers, not " + json_input::Short(h));
                p.handle = Handle{h[0].get<uint32_t>(), h[1].get<uint32_t>()};
            } else {
                ctx_.Fail(At(n), "expected a reference \"#id\" or \"@path\"");
            }
            ctx_.refs.push_back(std::move(p));
        }
    }
    // Reads a nested object with a reader of its own, so its consumed names stay apart from the
    // outer ones and its unknown fields are reported with the full path. When the struct is
    // absent, visit is not called.
    void Struct(std::string_view n, const std::function<void(FieldVisitor&)>& visit) override {
        if (auto* j = Take(n)) {
            if (!j->is_object()) ctx_.Fail(At(n), "expected an object");
            JsonReader inner(ctx_, *j, At(n));
            visit(inner);
            inner.CheckUnknown({});
        }
    }
    void List(std::string_view n, ListAccess& list) override {
        if (auto* j = Take(n)) {
            if (!j->is_array()) ctx_.Fail(At(n), "expected a list");
            // Authored elements replace the defaults whole: each starts from a fresh element.
            list.Resize(0);
            // The list gets its full size before any element is read, because references queued by
            // the elements hold slots that are used only later, in ResolveRefs.
            list.Resize(j->size());
            for (size_t i = 0; i < j->size(); ++i) {
                JsonReader element(ctx_, (*j)[i], At(n) + "[" + std::to_string(i) + "]", true);
                list.Element(i, element);
            }
        }
    }

    // Fails on a key that no visited field asked for, which catches a misspelt name that would
    // otherwise leave a default in place without a word. Call it after VisitFields, as the
    // consumed names are gathered there; reserved lists the keys that the caller handles itself.
    void CheckUnknown(const std::set<std::string>& reserved) {
        if (single_ || !obj_.is_object()) return;
        for (auto& [k, _] : obj_.items())
            if (!consumed_.count(k) && !reserved.count(k)) ctx_.Fail(At(k), "unknown field");
    }

private:
    LoadContext& ctx_;
    const json& obj_;
    std::string where_;
    bool single_;
    std::set<std::string> consumed_;
};

// Second half of Reference: finds each queued target and stores it through the slot. It must run
// after all objects are created and all fields are read. Authored references that lead nowhere are
// errors, while handles from a copy fall back to null.
void ResolveRefs(LoadContext& ctx) {
    for (auto& p : ctx.refs) {
        Object* target = nullptr;
        if (p.handle) {
            // A target inside the copied tree is replaced by its copy. One outside the tree is not
            // in the map, so the copy goes on pointing at the same object as the original.
            auto it = ctx.remap.find(p.handle.index);
            if (it != ctx.remap.end()) target = it->second;
            else target = Object::Resolve(p.handle);
            if (target && !p.slot.set(target)) p.slot.set(nullptr);
            if (!target) p.slot.set(nullptr);
            continue;
        }
        if (p.token[0] == '#') {
            // "#id" or "#id/Child/Path": a child below an object of this file, which reaches
            // inside a template instance.
            const size_t slash = p.token.find('/');
            // For "#door/Hinge/Pin" the slash is at 5, so the id is the 4 characters after the
            // '#', "door", and the child path is "Hinge/Pin". Without a slash the rest of the
            // token is the id.
            const std::string id = p.token.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
            auto it = ctx.ids.find(id);
            if (it == ctx.ids.end()) ctx.Fail(p.where, "reference '" + p.token + "' names no object of this file");
            GameObject* named = it->second;
            if (slash != std::string::npos) {
                Transform* child = named->transform()->Find(p.token.substr(slash + 1));
                if (!child) ctx.Fail(p.where, "reference '" + p.token + "' names no child of '" + id + "'");
                named = child->gameObject();
            }
            // The slot picks what it needs from the object, so the same "#id" can serve fields of
            // different component types.
            target = p.slot.fromObject(*named);
            if (!target) ctx.Fail(p.where, "object '" + p.token.substr(1) + "' has no component that fits this field");
        } else {
            // For "@path" the sign is dropped and the slot loads the resource, because the slot
            // knows which type the field takes.
            target = p.slot.load(p.token.substr(1));
            if (!target) ctx.Fail(p.where, "resource '" + p.token.substr(1) + "' was not found or does not fit this field");
        }
        if (!p.slot.set(target)) ctx.Fail(p.where, "reference '" + p.token + "' does not fit this field");
    }
    ctx.refs.clear();
}

// A created component whose fields are still unread. The fields pointer leads into the parsed
// document, which must outlive the Builder.
struct StagedComponent {
    Component* component;
    const json* fields;
    std::string where;
};

// Makes an object without a parent a root of the staging scene; one with a parent is reached
// through that parent and is not listed as a root.
void PlaceUnder(GameObject* go, Transform* parent, Scene* staging) {
    if (!parent) {
        staging->AddRoot(go);
        return;
    }
    go->transform()->SetParent(parent, false);
}

GameObject* CloneInert(const GameObject& src, Scene* staging, LoadContext& ctx, bool isRoot);

// Builds a document in two steps that must be called in order: BuildObject creates the whole tree
// and stages the components, then ReadStaged reads their fields. The caller resolves the
// references after that.
class Builder {
public:
    Builder(LoadContext& ctx, Scene* staging) : ctx_(ctx), staging_(staging) {}

    // Creates one object and, by recursion, its children, either as a new inert object or as a
    // copy of a template. Component fields and overrides are only staged here. The where argument
    // is the path for error messages and plays no part in lookups.
    GameObject* BuildObject(const json& j, Transform* parent, const std::string& where) {
        if (!j.is_object()) ctx_.Fail(where, "an object must be a JSON object");
        GameObject* go = nullptr;
        static const std::set<std::string> objectKeys = {"id", "name", "tag", "layer", "isStatic", "active", "position",
                                                         "rotation", "scale", "components", "children",
                                                         "template", "overrides"};
        // All keys are checked before anything is created, so a slip such as "postion" fails here
        // and leaves no half built object behind.
        for (auto& [k, _] : j.items())
            if (!objectKeys.count(k)) ctx_.Fail(Join(where, k), "unknown field");

        if (j.contains("template")) {
            if (!j["template"].is_string()) ctx_.Fail(Join(where, "template"), "expected a resource path");
            std::string path = j["template"].get<std::string>();
            auto* tmpl = Resources::Load<GameObject>(path);
            if (!tmpl) ctx_.Fail(Join(where, "template"), "template '" + path + "' was not found");
            // The copy gets a context of its own, because CloneInert resolves and clears the
            // references it finds there. Sharing ctx_ would make it resolve this file's references
            // too, before their targets exist. Only the file name is passed on, for messages.
            LoadContext cloneCtx;
            cloneCtx.file = ctx_.file;
            go = CloneInert(*tmpl, staging_, cloneCtx, false);
            // CloneInert leaves the copy as a root of the staging scene, so it is taken off that
            // list before it goes under its parent or is added again as a root.
            staging_->RemoveRoot(go);
            if (parent) go->transform()->SetParent(parent, false);
            else staging_->AddRoot(go);
        } else {
            go = GameObject::NewInert();
            go->SetSceneInternal(staging_);
            PlaceUnder(go, parent, staging_);
        }
        // Only objects without a parent are recorded: this list is what BuildDocument returns, in
        // file order, and what is destroyed after a failure.
        if (!parent) ctx_.created.push_back(go);
        ReadObjectHeader(*go, j, where);

        if (j.contains("components")) {
            // On a template instance they are added after the template's own components.
            const json& comps = j["components"];
            if (!comps.is_array()) ctx_.Fail(Join(where, "components"), "expected a list");
            for (size_t i = 0; i < comps.size(); ++i) {
                std::string cw = Join(where, "components[" + std::to_string(i) + "]");
                const json& c = comps[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    ctx_.Fail(cw, "a component needs a \"type\"");
                std::string type = c["type"].get<std::string>();
                const TypeInfo* info = TypeRegistry::Find(type);
                if (!info || !info->IsA(TypeRegistry::Of<Component>()))
                    ctx_.Fail(cw, "unknown component type '" + type + "'");
                // Once the type is known it replaces the index in the path, so errors read
                // "Door.Light" rather than "Door.components[0]".
                cw = Join(where, type);
                Component* comp = nullptr;
                if (info->IsA(TypeRegistry::Of<Transform>()) && info->type == typeid(Transform)) {
                    // The object already has its transform, so an entry of type Transform sets
                    // fields on that one instead of attaching a second.
                    comp = go->transform();
                } else {
                    if (!info->factory) ctx_.Fail(cw, "type '" + type + "' cannot be created");
                    std::unique_ptr<Component> made(static_cast<Component*>(info->factory()));
                    comp = made.get();
                    go->Attach(std::move(made));
                }
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean()) ctx_.Fail(Join(cw, "enabled"), "expected true or false");
                    // Only a Behaviour has an enabled flag. It is set here and not through the
                    // fields, which is why ReadStaged reserves the key.
                    if (auto* b = dynamic_cast<Behaviour*>(comp)) SetEnabledInert(*b, c["enabled"].get<bool>());
                }
                // Reading waits until the whole tree stands.
                staged_.push_back({comp, &c, cw});
            }
        }
        if (j.contains("overrides")) {
            if (!j.contains("template")) ctx_.Fail(Join(where, "overrides"), "only a template instance takes overrides");
            // Kept for ReadStaged, since an override may address a component that this object's
            // own list has just added.
            overrides_.push_back({go, &j["overrides"], Join(where, "overrides")});
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) ctx_.Fail(Join(where, "children"), "expected a list");
            for (size_t i = 0; i < ch.size(); ++i) {
                // Uses the child's name in the error path, or its position when it has no usable
                // name: "Door/Hinge" or "Door/children[0]".
                std::string name = ch[i].is_object() && ch[i].contains("name") && ch[i]["name"].is_string()
                                       ? ch[i]["name"].get<std::string>()
                                       : "children[" + std::to_string(i) + "]";
                BuildObject(ch[i], go->transform(), where + "/" + name);
            }
        }
        return go;
    }

    // Applies what belongs to the object itself rather than to its components. Each key is
    // optional; on a template instance a missing key keeps the template's value, and the id is
    // registered for "#id" references.
    void ReadObjectHeader(GameObject& go, const json& j, const std::string& where) {
        if (j.contains("id")) {
            if (!j["id"].is_string()) ctx_.Fail(Join(where, "id"), "expected a text");
            std::string id = j["id"].get<std::string>();
            // emplace leaves an existing entry alone and reports it, so a second use of an id is
            // an error and does not redirect earlier references.
            if (!ctx_.ids.emplace(id, &go).second) ctx_.Fail(Join(where, "id"), "id '" + id + "' is used twice");
        }
        if (j.contains("name")) {
            if (!j["name"].is_string()) ctx_.Fail(Join(where, "name"), "expected a text");
            go.SetName(j["name"].get<std::string>());
        } else if (!j.contains("template")) {
            // A new object without a name gets this one; a template instance keeps the template's
            // name.
            go.SetName("GameObject");
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) ctx_.Fail(Join(where, "tag"), "expected a text");
            go.SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            int layer = -1;
            // The range is tested on the 64-bit value before narrowing: 4294967296 cut to 32 bits
            // would become 0, a valid layer. Values out of range turn into -1 and share the error
            // below.
            if (l.is_number_integer()) layer = l.get<int64_t>() < 0 || l.get<int64_t>() > 31 ? -1 : static_cast<int>(l.get<int64_t>());
            else if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
            if (layer < 0 || layer > 31) ctx_.Fail(Join(where, "layer"), "unknown layer " + json_input::Short(l));
            go.SetLayer(layer);
        }
        if (j.contains("isStatic")) {
            if (!j["isStatic"].is_boolean()) ctx_.Fail(Join(where, "isStatic"), "expected true or false");
            go.SetIsStatic(j["isStatic"].get<bool>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) ctx_.Fail(Join(where, "active"), "expected true or false");
            go.SetActiveSelfInternal(j["active"].get<bool>());
        }
        // Starts from the present pose, so a template instance that gives only a position keeps
        // the template's rotation and scale. This reader does not check for unknown fields,
        // because it looks at the whole object and BuildObject has already checked the keys.
        JsonReader pose(ctx_, j, where);
        Vector3 p = go.transform()->localPosition();
        Quaternion r = go.transform()->localRotation();
        Vector3 s = go.transform()->localScale();
        pose.Field("position", p);
        pose.Field("rotation", r);
        pose.Field("scale", s);
        go.transform()->SetLocalPosition(p);
        go.transform()->SetLocalRotation(r);
        go.transform()->SetLocalScale(s);
    }

    // Reads the fields of all staged components and then the overrides. In this order an override
    // wins where both set the same field of a component. References met on the way are queued in
    // the context for ResolveRefs.
    void ReadStaged() {
        for (auto& s : staged_) {
            JsonReader r(ctx_, *s.fields, s.where);
            s.component->VisitFields(r);
            r.CheckUnknown({"type", "enabled"});
        }
        for (auto& o : overrides_) {
            if (!o.fields->is_object()) ctx_.Fail(o.where, "expected an object of component types");
            for (auto& [key, fields] : o.fields->items()) {
                std::string path, type = key;
                // The first colon splits child path from type: "Arm/Hand:Light" means the Light on
                // the child Arm/Hand, while plain "Light" means the instance's own object.
                if (auto colon = key.find(':'); colon != std::string::npos) {
                    path = key.substr(0, colon);
                    type = key.substr(colon + 1);
                }
                Transform* t = path.empty() ? o.object->transform() : o.object->transform()->Find(path);
                if (!t) ctx_.Fail(Join(o.where, key), "no child '" + path + "'");
                Component* c = t->gameObject()->GetComponent(type);
                if (!c) ctx_.Fail(Join(o.where, key), "no component '" + type + "'");
                if (!fields.is_object()) ctx_.Fail(Join(o.where, key), "expected an object of fields");
                JsonReader r(ctx_, fields, Join(o.where, key));
                // Only the fields named in the override change; the others keep what the template
                // gave them.
                c->VisitFields(r);
                r.CheckUnknown({"enabled"});
                if (fields.contains("enabled") && fields["enabled"].is_boolean())
                    if (auto* b = dynamic_cast<Behaviour*>(c)) SetEnabledInert(*b, fields["enabled"].get<bool>());
            }
        }
    }

    static void SetEnabledInert(Behaviour& b, bool enabled) { b.SetEnabled(enabled); }

private:
    struct Override {
        GameObject* object;
        const json* fields;
        std::string where;
    };
    LoadContext& ctx_;
    Scene* staging_;
    std::vector<StagedComponent> staged_;
    std::vector<Override> overrides_;
};

// Copies a tree in two passes. The first creates objects and components and fills the remap table;
// the second carries the fields over as JSON, written from the original and read into the copy.
// References are resolved at the end, when the table is complete. The copy stays an inert root of
// the staging scene, and isRoot decides only whether it gets the "(Clone)" name.
GameObject* CloneInert(const GameObject& src, Scene* staging, LoadContext& ctx, bool isRoot) {
    struct Pair {
        Component* from;
        Component* to;
    };
    std::vector<Pair> pairs;
    // Held in a std::function because the lambda calls itself for the children.
    std::function<GameObject*(const GameObject&, Transform*)> copy = [&](const GameObject& s, Transform* parent) {
        GameObject* go = GameObject::NewInert();
        go->SetSceneInternal(staging);
        PlaceUnder(go, parent, staging);
        go->SetName(s.name());
        go->SetTag(s.tag());
        go->SetLayer(s.layer());
        go->SetIsStatic(s.isStatic());
        go->SetActiveSelfInternal(s.activeSelf());
        // Objects and components are both entered, as a reference may point at either.
        ctx.remap[s.handle().index] = go;
        for (auto& c : s.components()) {
            Component* made = nullptr;
            if (c.get() == s.transform() && c->GetType().type == typeid(Transform)) {
                made = go->transform();
            } else {
                const TypeInfo& info = c->GetType();
                // Without a factory the component is left out and logged, and the rest of the
                // object is still copied.
                if (!info.factory) {
                    Log::Error("Instantiate: component {} on '{}' cannot be copied (unregistered type)", info.fullName,
                               s.name());
                    continue;
                }
                std::unique_ptr<Component> m(static_cast<Component*>(info.factory()));
                made = m.get();
                go->Attach(std::move(m));
            }
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                if (auto* mb = dynamic_cast<Behaviour*>(made)) mb->SetEnabled(b->enabled());
            ctx.remap[c->handle().index] = made;
            pairs.push_back({c.get(), made});
        }
        // Children are copied in index order, so the copy keeps their order.
        for (size_t i = 0; i < s.transform()->childCount(); ++i) copy(*s.transform()->GetChild(i)->gameObject(), go->transform());
        return go;
    };
    GameObject* root = copy(src, nullptr);
    if (isRoot) root->SetName(src.name() + "(Clone)");
    for (auto& p : pairs) {
        json fields = json::object();
        JsonFieldWriter w(fields, JsonFieldWriter::Style::Content);
        p.from->VisitFields(w);
        // The type's short name starts the error path, since a copy has no place in a file to
        // point to.
        JsonReader r(ctx, fields, p.to->GetType().shortName);
        p.to->VisitFields(r);
    }
    // Done here and not by the caller, so the copy returned has its references already set.
    ResolveRefs(ctx);
    return root;
}

void FreeStaged(const std::vector<GameObject*>& roots) {
    for (GameObject* go : roots)
        if (Object::IsAlive(go->handle())) Engine::Current().DestroyImmediate(go);
}

}  // namespace

// Reads and parses under the same limits, and turns a failure of either step into a ContentError
// that names the path.
json ContentLoader::ParseFile(const std::filesystem::path& path) {
    std::string text, error;
    if (!json_input::ReadFile(path, kContentJsonLimits, text, error)) throw ContentError(path.string(), "", error);
    auto doc = json_input::Parse(text, kContentJsonLimits, error);
    if (!doc) throw ContentError(path.string(), "", error);
    return std::move(*doc);
}

// Returns the roots still inert in the staging scene; Activate puts them into their real scene.
// Any failure is passed on to the caller after cleanup, so a document is either returned whole or
// not at all.
std::vector<GameObject*> ContentLoader::BuildDocument(const json& doc, const std::string& file, Scene* staging) {
    LoadContext ctx;
    ctx.file = file;
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            ctx.Fail("objects", "a scene needs an \"objects\" list");
        for (auto& [k, _] : doc.items())
            if (k != "objects" && k != "name") ctx.Fail(k, "unknown field");
        Builder b(ctx, staging);
        const json& objs = doc["objects"];
        for (size_t i = 0; i < objs.size(); ++i) {
            std::string name = objs[i].is_object() && objs[i].contains("name") && objs[i]["name"].is_string()
                                   ? objs[i]["name"].get<std::string>()
                                   : "objects[" + std::to_string(i) + "]";
            b.BuildObject(objs[i], nullptr, name);
        }
        // The order matters: every id is known once the loop above ends, reading the fields queues
        // the references, and only then can they be resolved.
        b.ReadStaged();
        ResolveRefs(ctx);
    } catch (...) {
        // The roots recorded so far are destroyed before the same exception goes on.
        FreeStaged(ctx.created);
        throw;
    }
    return ctx.created;
}

// Takes either a bare object or one wrapped as {"object": {...}}, where the wrapper may hold no
// other key. The single root is returned inert in the staging scene, ready to be copied.
GameObject* ContentLoader::BuildTemplate(const json& doc, const std::string& file, Scene* staging) {
    LoadContext ctx;
    ctx.file = file;
    try {
        const json& obj = doc.is_object() && doc.contains("object") ? doc["object"] : doc;
        if (doc.is_object() && doc.contains("object"))
            for (auto& [k, _] : doc.items())
                if (k != "object") ctx.Fail(k, "unknown field");
        Builder b(ctx, staging);
        std::string name = obj.is_object() && obj.contains("name") && obj["name"].is_string() ? obj["name"].get<std::string>()
                                                                                               : "object";
        b.BuildObject(obj, nullptr, name);
        b.ReadStaged();
        ResolveRefs(ctx);
    } catch (...) {
        FreeStaged(ctx.created);
        throw;
    }
    return ctx.created.empty() ? nullptr : ctx.created.front();
}

// Reads fields into an object that already exists. The context has no ids, so an "#id" reference
// fails here, while "@path" and null work. The "type" key is allowed because it describes the
// object and is not one of its fields.
void ContentLoader::ReadFields(Object& target, const json& fields, const std::string& file, const std::string& where) {
    LoadContext ctx;
    ctx.file = file;
    JsonReader r(ctx, fields, where);
    target.VisitFields(r);
    r.CheckUnknown({"type"});
    ResolveRefs(ctx);
}

// Builds the copy in the staging scene, moves it to the parent's scene or the active one, and
// activates it last, so it starts with its final parent and pose. An exception while copying is
// logged and gives null, which callers must expect.
GameObject* ContentLoader::Clone(const GameObject& original, Transform* parent, const Vector3* position,
                                 const Quaternion* rotation) {
    Scene* staging = Engine::Current().sceneManager().templateScene();
    LoadContext ctx;
    ctx.file = "instantiate '" + original.name() + "'";
    GameObject* root = nullptr;
    try {
        root = CloneInert(original, staging, ctx, true);
    } catch (const std::exception& e) {
        Log::Error("Instantiate failed: {}", e.what());
        return nullptr;
    }
    staging->RemoveRoot(root);
    Transform* t = root->transform();
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    root->SetSceneRecursive(scene);
    if (parent) {
        parent->AttachChildInternal(t);
    } else {
        scene->AddRoot(root);
    }
    // Set after the parent is attached, as a position or rotation applied earlier would be
    // relative to the wrong place. A null pointer keeps what was copied from the original.
    if (position) t->SetPosition(*position);
    if (rotation) t->SetRotation(*rotation);
    Engine::Current().ActivateLoaded({root});
    return root;
}

// Moves all roots from their staging scene into the target first and activates them together
// afterwards, so none starts while another is still waiting to be moved.
void ContentLoader::Activate(const std::vector<GameObject*>& roots, Scene* scene) {
    for (GameObject* r : roots) {
        if (r->scene()) r->scene()->RemoveRoot(r);
        r->SetSceneRecursive(scene);
        scene->AddRoot(r);
    }
    Engine::Current().ActivateLoaded(roots);
}

// Layers.
namespace {
// The names of the 32 layers, read from layers.json when the module is created. A missing file
// leaves the built-in names, and a faulty one is logged and leaves them too.
struct LayerTable final : EngineModule {
    explicit LayerTable(Engine& e) {
        names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
        // Pads the table with empty names, so every layer from 0 to 31 can be indexed.
        names.resize(32);
        auto path = e.contentFolder() / "layers.json";
        if (!std::filesystem::exists(path)) return;
        try {
            json j = ContentLoader::ParseFile(path);
            if (j.is_object()) {
                for (auto& [k, _] : j.items())
                    if (k != "layers" && k != "ignoreCollisions") throw ContentError(path.string(), k, "unknown field");
                // An object that has only "ignoreCollisions" is valid; that key is allowed but not
                // read here.
                if (!j.contains("layers")) return;
            } else if (!j.is_array()) {
                throw ContentError(path.string(), "", "expected a list of layer names or an object with \"layers\"");
            }
            const json& list = j.is_object() ? j["layers"] : j;
            if (!list.is_array() || list.size() > 32) throw ContentError(path.string(), "layers", "expected up to 32 names");
            // Works on a copy, so an error halfway leaves no mixture of old and new names. A
            // shorter list replaces only the first entries: two names change layers 0 and 1.
            std::vector<std::string> read = names;
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].is_string())
                    throw ContentError(path.string(), "layers[" + std::to_string(i) + "]", "expected a layer name, not " +
                                                                                                json_input::Short(list[i]));
                read[i] = list[i].get<std::string>();
            }
            names = std::move(read);
        } catch (const std::exception& ex) {
            Log::Error("{}", ex.what());
        }
    }
    std::vector<std::string> names;
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty texts, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& t = Engine::Current().Module<LayerTable>();
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // Guards the index below; a layer outside the table gives an empty name.
    if (layer < 0 || layer > 31) return {};
    return Engine::Current().Module<LayerTable>().names[static_cast<size_t>(layer)];
}

// Sets one bit per known name and skips unknown ones. With the built-in names, "Water" (4) and
// "UI" (5) give 16 | 32 = 48.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace engine
