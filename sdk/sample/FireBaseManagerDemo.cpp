/*
 * Creates the analytics bridge together with the manager itself and passes on the bridge's answer
 * about the finished fetch.
 */
#include "sdk/sample/FireBaseManagerDemo.h"

#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(FireBaseManagerDemo, engine::Behaviour, "FireBaseManagerDemo");

bool FireBaseManagerDemo::IsFetchDone() const { return QUAV::FireBaseBridge::Instant()->isFetchDOne(); }

void FireBaseManagerDemo::OnCreated() {
    Singleton<FireBaseManagerDemo>::OnCreated();
    QUAV::FireBaseBridge::Instant();
}
