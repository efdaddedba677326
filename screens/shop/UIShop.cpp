#include "screens/shop/UIShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/state/GameManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "screens/ads/AdsManager.h"

ENGINE_REGISTER_TYPE(UIShop, UICanvas, "UIShop");

void UIShop::Open() {
    gameObject()->SetActive(true);
    if (GameManager* gm = GameManager::TryGetInstance()) gm->ChangeState(GameState::Shop);
    engine::Log::Info("pppppppp Open");
}

void UIShop::CloseDirectly() {
    UICanvas::CloseDirectly();
    engine::Log::Info("pppppppp Close");
    if (GameManager* gm = GameManager::TryGetInstance()) gm->ChangeState(GameState::GamePlay);
    AdsManager::Instant()->ShowInterAds();
    LevelManager* levels = LevelManager::TryGetInstance();
    Player* cat = levels ? levels->Player() : nullptr;
    if (!cat) {
        engine::Log::Warning("UIShop: no LevelManager with a player to re-dress");
        return;
    }
    cat->TakeOffClothes();
    cat->OnTakeClothsData();
    cat->WearClothes();
}
