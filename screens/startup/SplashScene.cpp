/*
 * Requests the change to kNextScene from Start, with no delay, condition or state of its own.
 */
#include "screens/startup/SplashScene.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

ENGINE_REGISTER_TYPE(SplashScene, engine::Behaviour, "SplashScene");

void SplashScene::Start() { engine::SceneManager::LoadScene(kNextScene); }
