#pragma once
#include "engine/core/Component.h"

namespace QUAV::Lib {

// Left on the object that hosts a shown native view: when that host is destroyed it hides the
// native unit, but only while the unit's view is still its child (a host the view has left
// since must not hide it in its new one).
class DestroyListener : public engine::Behaviour {
public:
    int _ID = -1;  // the native unit index; -1: none
    void Init(int ID) { _ID = ID; }
    void OnDestroy() override;
};

}  // namespace QUAV::Lib
