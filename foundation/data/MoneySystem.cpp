#include "foundation/data/MoneySystem.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"

// Before GameManager (-1000): the display that its start-up opens shows the balance at once.
ENGINE_REGISTER_TYPE_ORDER(MoneySystem, engine::Behaviour, "MoneySystem", -2000);

void MoneySystem::OnCreated() {
    Singleton::OnCreated();
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void MoneySystem::Update() {
    if (!isHackUnlimited) return;
    UserData* data = UserData::Ins();
    // In memory only: the stored balance changes at the next AddMoney.
    if (data && data->money <= 99998) data->money = 99999;
}

void MoneySystem::AddMoney(int amount, bool forceSaveInstantly) {
    UserData* data = UserData::Ins();
    if (!data) return;
    data->SetIntData(UserData::Key_Money, data->money, data->money + amount);
    if (OnMoneyChange) OnMoneyChange->RaiseEvent();
}

int MoneySystem::GetCurrentMoneyAmount() const {
    UserData* data = UserData::Ins();
    return data ? data->money : 0;
}

void MoneySystem::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("isHackUnlimited", isHackUnlimited);
    v.Field("OnMoneyChange", OnMoneyChange);
}
