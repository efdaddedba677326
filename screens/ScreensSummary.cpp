// The open screens on the headless summary line: UIManager's screens whose own object is
// active (short type names, sorted), then the active objects GM_UI lists.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RunSummary.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_UI.h"
#include "foundation/ui/UIManager.h"

namespace {

// Registered during static initialization, the bool having no other use. The inner function runs
// when the summary asks, so it reports the screens open at that moment.
const bool kScreensField = [] {
    engine::RunSummary::AddField("screens", [] {
        std::vector<std::string> names;
        // Checked before the singletons are looked up, so a summary without an engine still gets
        // an answer.
        if (!engine::Engine::TryCurrent()) return std::string("none");
        if (UIManager* ui = UIManager::TryGetInstance()) {
            std::vector<std::string> screens;
            for (auto& [type, canvas] : ui->uiCanvas)
                if (UICanvas* c = canvas.Get(); c && c->gameObject()->activeSelf())
                    screens.push_back(c->GetType().shortName);
            // Sorted so that the output does not depend on the order of uiCanvas; the GM_UI names
            // are appended afterwards in list order, unsorted.
            std::sort(screens.begin(), screens.end());
            names = std::move(screens);
        }
        GM* gm = GM::TryGetInstance();
        if (GM_UI* popups = gm ? gm->ui.Get() : nullptr)
            for (auto& obj : popups->_listObjUI)
                if (engine::GameObject* go = obj.Get(); go && go->activeSelf()) names.push_back(go->name());
        if (names.empty()) return std::string("none");
        std::string out;
        // Screens A and B with a listed object P give A+B+P; the plus sign goes in only when
        // something precedes it.
        for (const auto& n : names) out += (out.empty() ? "" : "+") + n;
        return out;
    });
    return true;
}();

}  // namespace
