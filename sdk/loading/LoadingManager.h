#pragma once
#include <functional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "sdk/Singleton.h"

namespace QUAV {

// The start-up loading bar: it fills from 0 to 100 over a maximum loading time, or fills its
// remainder in 0.2 s once every done-condition is met; at 100 the loading screen hides and the
// done callbacks receive the condition flags.
class LoadingManager : public Singleton<LoadingManager> {
public:
    using DoneCallback = std::function<void(const std::vector<bool>&)>;

    LoadingManager* SetMaxTimeLoading(float maxTime);
    LoadingManager* Init(int numberCondition, DoneCallback onDone);
    LoadingManager* Init(DoneCallback onDone);
    // Marks condition `id` as met once the loading has started.
    LoadingManager* DoneCondition(int id);
    // Marks condition `id` as met 1.5 s after a poll (every 500 ms) finds `predicate` true, or
    // after 240 s whatever it says.
    LoadingManager* DoneConditionSelf(int id, std::function<bool()> predicate);
    // Lets the bar fill its remainder in 0.2 s.
    void StopLoading();
    // Adds a done callback, or calls it at once when the bar is at 99 or more.
    LoadingManager* AddOnDoneLoadingAsync(DoneCallback callback);
    bool IsDone() const { return _isDone; }

    // The bar's value and maximum (the slider's when one is authored).
    float loadingValue() const;
    float loadingMax() const;
    float maxTimeLoading() const { return _maxTimeLoading; }
    const std::vector<bool>& conditionDone() const { return _conditionDone; }
    bool isLoadingStart() const { return _isLoadingStart; }

    static constexpr float kStopTime = 0.2f;

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    float _maxTimeLoading = 10.f;
    int _numberCondition = 1;
    engine::Ref<engine::GameObject> _loadingPopUp;
    engine::Ref<engine::Slider> _loading;
    engine::Ref<engine::Text> _loadingText;
    engine::Ref<engine::Text> _versionText;

private:
    void SetBar(float v);
    void SetBarMax(float v);
    void OnBarValueChanged(float v);
    void ListenToBar();
    void StopListeningToBar();
    void CallDone(const DoneCallback& fn);
    engine::Task<void> MarkCondition(int id);
    engine::Task<void> PollCondition(int id, std::function<bool()> predicate);
    engine::Task<void> AddWhenStarted(DoneCallback callback);

    std::vector<bool> _conditionDone;
    engine::Delegate<void(const std::vector<bool>&)> _onDone;
    float _loadingMaxvalue = 0.f;
    bool _isLoadingStart = false;
    bool _isDone = false;
    // Stands in for the bar when no slider is authored.
    float barValue_ = 0.f, barMax_ = 1.f;
    bool barListening_ = false;
    engine::Connection barConnection_;
};

}  // namespace QUAV
