/*
 * Logs a connection-error event at each opening, then waits for the reload button, whose handler
 * reads the reachability afresh at each press. The button is bound only while the popup is
 * enabled.
 */
#include "screens/system/NoInternetPopup.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "screens/ads/FirebaseEventLogger.h"
#include "screens/system/SystemPopups.h"

ENGINE_REGISTER_TYPE(NoInternetPopup, UICanvas, "NoInternetPopup");

void NoInternetPopup::Open() {
    UICanvas::Open();
    system_popups::SendEvent(FirebaseEventLogger::CONNECTION_ERROR);
}

void NoInternetPopup::OnEnable() { system_popups::Bind(reloadBtn, this, &NoInternetPopup::UpdateInternet); }

void NoInternetPopup::OnDisable() { system_popups::Unbind(reloadBtn, this, &NoInternetPopup::UpdateInternet); }

void NoInternetPopup::UpdateInternet() {
    // Still offline: the popup stays open and the button can be pressed again.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    Close(0.3f);
}

void NoInternetPopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("reloadBtn", reloadBtn);
}
