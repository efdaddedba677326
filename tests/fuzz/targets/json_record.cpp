// A saved record: read into a record of every field kind, written back and read again.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/storage/JsonUtility.h"

namespace {

// One byte wide, so numbers read from the file have to fit a type narrower than int.
enum class Mood : int8_t { Calm, Busy };

// Used both as a single field and as a list element in Record, which takes the reader through
// nested objects and through lists inside lists.
struct Inner {
    int16_t small = 0;
    uint32_t count = 0;
    std::vector<float> weights;
    void VisitFields(engine::FieldVisitor& v) {
        v.Field("small", small);
        v.Field("count", count);
        v.Field("weights", weights);
    }
};

struct Record {
    bool flag = false;
    int coins = 0;
    int64_t big = 0;
    uint8_t level = 0;
    float speed = 0.f;
    double exact = 0.0;
    std::string name;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Quaternion rotation;
    engine::Color colour;
    Mood mood = Mood::Calm;
    std::vector<int> marks;
    // The standard library packs this vector into bits, so its elements can't be bound as plain
    // bool references like those of the other lists.
    std::vector<bool> toggles;
    std::vector<std::string> names;
    Inner inner;
    std::vector<Inner> inners;
    void VisitFields(engine::FieldVisitor& v) {
        v.Field("flag", flag);
        v.Field("coins", coins);
        v.Field("big", big);
        v.Field("level", level);
        v.Field("speed", speed);
        v.Field("exact", exact);
        v.Field("name", name);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("rotation", rotation);
        v.Field("colour", colour);
        v.Field("mood", mood);
        v.Field("marks", marks);
        v.Field("toggles", toggles);
        v.Field("names", names);
        v.Field("inner", inner);
        v.Field("inners", inners);
    }
};

}  // namespace

// Text that can't be read ends the run early. What is read gets written out and read into a second
// record, whose result is not compared: the target looks for crashes, not for equal values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    Record r;
    std::string error;
    // Built with an explicit length, so zero bytes inside the input reach the parser too.
    if (engine::JsonUtility::FromJson(std::string(reinterpret_cast<const char*>(data), size), r, &error)) {
        Record back;
        engine::JsonUtility::FromJson(engine::JsonUtility::ToJson(r), back, &error);
    }
    return 0;
}
