#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/ButtonBase.h"

// A 200 x 100 game button on a fresh overlay canvas, ready to be clicked through the raycast.
inline ButtonBase* MakeButtonOnCanvas() {
    using namespace engine;
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<CanvasScaler>();
    canvasGo->AddComponent<Canvas>()->Refresh();
    auto* rt = GameObject::Create("Button")->AddComponent<RectTransform>();
    rt->SetParent(canvasGo->transform(), false);
    rt->SetSizeDelta({200, 100});
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<ButtonBase>();
}
