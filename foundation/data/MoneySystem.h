#pragma once
#include "engine/events/VoidEventChannelSO.h"
#include "foundation/core/Singleton.h"

// The coin wallet: the one way coins are earned and spent. The balance is UserData's money.
class MoneySystem : public CatUtilities::Singleton<MoneySystem> {
public:
    bool isHackUnlimited = false;
    engine::Ref<engine::VoidEventChannelSO> OnMoneyChange;

    void OnCreated() override;
    void Update() override;

    // Adds `amount` (negative spends), stores "Money" at once and raises OnMoneyChange. It does
    // not check the balance: callers check that the player can afford what they spend.
    void AddMoney(int amount, bool forceSaveInstantly);
    int GetCurrentMoneyAmount() const;

    void VisitFields(engine::FieldVisitor& v) override;
};
