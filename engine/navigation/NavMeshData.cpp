/*
 * Turns a baked mesh into one flat byte buffer and back, and reads that buffer from disk.
 * Serialize and Parse walk the same fields in the same order, so a change to one needs the same
 * change in the other and a new format version. Parse fills a local object and hands it to Assign
 * once the whole buffer has checked out. LoadFrom reports trouble through the stored error text
 * and file flag, not through its return value.
 */
#include "engine/navigation/NavMeshData.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshData, Asset, "NavMeshData");

void NavMeshBuildSettings::VisitFields(FieldVisitor& v) {
    v.Field("cellSize", cellSize);
    v.Field("cellHeight", cellHeight);
    v.Field("agentRadius", agentRadius);
    v.Field("agentHeight", agentHeight);
    v.Field("agentClimb", agentClimb);
    v.Field("agentSlope", agentSlope);
}

namespace {

constexpr char kMagic[4] = {'C', 'T', 'N', 'M'};
// Tiles larger than this are not ours.
constexpr uint32_t kMaxTileBytes = 256u << 20;

class Writer {
public:
    // Appends the object's raw bytes in the machine's own byte order, so T must be a plain value
    // without pointers or padding. The vector and quaternion overloads go component by component.
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
    void Put(const Vector3& v) { Put(v.x), Put(v.y), Put(v.z); }
    void Put(const Quaternion& q) { Put(q.x), Put(q.y), Put(q.z), Put(q.w); }
    std::vector<uint8_t> out;
};

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b) : bytes(b) {}
    template <class T>
    bool Get(T& v) {
        // `at` never passes the end, so the subtraction cannot wrap; a failed read leaves both `v`
        // and the position as they were.
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool Get(Vector3& v) { return Get(v.x) && Get(v.y) && Get(v.z); }
    bool Get(Quaternion& q) { return Get(q.x) && Get(q.y) && Get(q.z) && Get(q.w); }
    // A reference, not a copy: the buffer must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

}  // namespace

std::filesystem::path NavMeshData::ExpectedFile() const {
    return Engine::Current().contentFolder() / "resources" / (path() + kExtension);
}

std::vector<uint8_t> NavMeshData::Serialize() const {
    Writer w;
    for (char c : kMagic) w.Put(c);
    w.Put(version);
    w.Put(settings.cellSize), w.Put(settings.cellHeight), w.Put(settings.agentRadius);
    w.Put(settings.agentHeight), w.Put(settings.agentClimb), w.Put(settings.agentSlope);
    w.Put(inputHash);
    w.Put(bakedPosition);
    w.Put(bakedRotation);
    w.Put(boundsMin);
    w.Put(boundsMax);
    // Lengths precede contents. Tiles of 100 and 40 bytes are written as 2, 100, the 100 bytes,
    // 40, the 40 bytes: 152 bytes in all.
    w.Put(static_cast<uint32_t>(tiles.size()));
    for (auto& t : tiles) {
        w.Put(static_cast<uint32_t>(t.size()));
        w.out.insert(w.out.end(), t.begin(), t.end());
    }
    // A member of a local is not moved implicitly; without the move the whole buffer would be
    // copied.
    return std::move(w.out);
}

bool NavMeshData::Parse(const std::vector<uint8_t>& bytes, std::string& error) {
    Reader r(bytes);
    char magic[4];
    for (char& c : magic)
        if (!r.Get(c)) {
            error = "too short to be a navigation mesh";
            return false;
        }
    if (std::memcmp(magic, kMagic, 4) != 0) {
        error = "not a navigation mesh file";
        return false;
    }
    // A failure on any later check leaves this object's own data as it was.
    NavMeshData d;
    if (!r.Get(d.version)) {
        error = "truncated header";
        return false;
    }
    // Checked before the remaining fields are read, because their layout depends on the version.
    if (d.version != kVersion) {
        error = "format version " + std::to_string(d.version) + ", expected " + std::to_string(kVersion);
        return false;
    }
    auto& s = d.settings;
    uint32_t count = 0;
    if (!(r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(s.agentRadius) && r.Get(s.agentHeight) &&
          r.Get(s.agentClimb) && r.Get(s.agentSlope) && r.Get(d.inputHash) && r.Get(d.bakedPosition) &&
          r.Get(d.bakedRotation) && r.Get(d.boundsMin) && r.Get(d.boundsMax) && r.Get(count))) {
        error = "truncated header";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        // The size is compared with the bytes left before iterators are formed from it, so a
        // damaged length cannot reach past the buffer. A size of zero passes and gives an empty
        // tile.
        if (!r.Get(size) || size > kMaxTileBytes || bytes.size() - r.at < size) {
            error = "tile " + std::to_string(i) + " is truncated";
            return false;
        }
        d.tiles.emplace_back(bytes.begin() + static_cast<long>(r.at), bytes.begin() + static_cast<long>(r.at + size));
        r.at += size;
    }
    if (r.at != bytes.size()) {
        error = "unexpected bytes after the last tile";
        return false;
    }
    Assign(d);
    return true;
}

// Copies the baked content but leaves the file flag and the load error alone, so they still
// describe the file after a bake in memory.
void NavMeshData::Assign(const NavMeshData& o) {
    version = o.version;
    settings = o.settings;
    inputHash = o.inputHash;
    bakedPosition = o.bakedPosition;
    bakedRotation = o.bakedRotation;
    boundsMin = o.boundsMin;
    boundsMax = o.boundsMax;
    tiles = o.tiles;
}

bool NavMeshData::LoadFrom(const std::filesystem::path& file) {
    // A missing or unreadable file is not an error of the resource: the surface bakes instead.
    fileFound_ = false;
    loadError_.clear();
    tiles.clear();
    // An empty path means there is no file: the flag stays false and the error empty.
    if (file.empty()) return true;
    fileFound_ = true;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Found but unusable: the flag stays true and the error is set, which
        // NavMeshSurface::EnsureData tells apart from a file that was read.
        loadError_ = "cannot be opened";
        return true;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!Parse(bytes, error)) {
        loadError_ = error;
        tiles.clear();
    }
    return true;
}

}  // namespace engine
