#pragma once
#include <memory>
#include <string_view>

#include "engine/content/Resources.h"

namespace engine {

class FieldVisitor;

// A renderer's material: the shared asset as authored, and the renderer's own copy, made the
// first time the renderer's material is asked for (to be written) and used from then on.
// Changing the shared asset drops the copy. Copies of the renderer start from the asset.
class MaterialSlot {
public:
    Material* shared() const { return shared_.Get(); }
    void SetShared(Material* m);
    // The own copy, made on first use from the shared asset (a plain material without one).
    Material* Instance();
    bool HasInstance() const { return instance_ != nullptr; }
    // What is drawn: the own copy when there is one, else the shared asset (may be null).
    const Material* Drawn() const { return instance_ ? instance_.get() : shared_.Get(); }
    void Visit(FieldVisitor& v, std::string_view key);

private:
    Ref<Material> shared_;
    std::unique_ptr<Material> instance_;
};

}  // namespace engine
