/*
 * Moves work from other threads onto the main thread: AddJobs appends under a lock, and Update
 * takes one job a frame from the front and runs it. The lock is released before a job runs, so a
 * job may add further jobs without a deadlock. An engine module holds the one registered queue,
 * entered by Awake or, when there is none yet, through wkr.
 */
#include "sdk/MainThreadJobQueue.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/CONSTANT.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(MainThreadJobQueue, engine::Behaviour, "QUAV.MainThreadJobQueue");

namespace {

struct QueueRegistration final : engine::EngineModule {
    explicit QueueRegistration(engine::Engine&) {}
    engine::Ref<MainThreadJobQueue> queue;
};

QueueRegistration& Registration() { return engine::Engine::Current().Module<QueueRegistration>(); }

// The message of the innermost nested exception.
std::string Innermost(std::exception_ptr e) {
    // Each pass unwraps one level: an outer "load failed" holding "file missing" gives "file
    // missing". A level that is not a std::exception leaves the message found so far.
    std::string message = "unknown exception";
    while (e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::nested_exception& n) {
            if (auto* ex = dynamic_cast<const std::exception*>(&n)) message = ex->what();
            e = n.nested_ptr();
            continue;
        } catch (const std::exception& ex) {
            message = ex.what();
        } catch (...) {
        }
        break;
    }
    return message;
}

}  // namespace

MainThreadJobQueue* MainThreadJobQueue::wkr() {
    auto& reg = Registration();
    if (MainThreadJobQueue* q = reg.queue.Get()) return q;
    engine::Log::Warning("{}==> MainThreadJobQueue is missing, creating it <==", CONSTANT::Prefix);
    auto* go = engine::GameObject::Create("MainThreadJobQueue");
    auto* q = go->AddComponent<MainThreadJobQueue>();
    // Covers the case where Awake has not registered the component by now; an entry that Awake
    // made is kept.
    if (!reg.queue) reg.queue = q;
    engine::GameObject::DontDestroyOnLoad(go);
    return reg.queue.Get();
}

void MainThreadJobQueue::Awake() {
    auto& reg = Registration();
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (MainThreadJobQueue* other = reg.queue.Get(); other && other != this) {
        engine::Object::Destroy(this);
        return;
    }
    reg.queue = this;
}

void MainThreadJobQueue::AddJobs(std::vector<Job> jobs) {
    std::lock_guard lock(lock_);
    for (auto& j : jobs) jobs_.push_back(std::move(j));
}

size_t MainThreadJobQueue::PendingJobs() const {
    std::lock_guard lock(lock_);
    return jobs_.size();
}

bool MainThreadJobQueue::TakeOne(Job& out) {
    std::lock_guard lock(lock_);
    if (jobs_.empty()) return false;
    out = std::move(jobs_.front());
    jobs_.pop_front();
    return true;
}

void MainThreadJobQueue::RunGuarded(const Job& job) {
    if (!job) return;
    try {
        job();
    } catch (...) {
        engine::Log::Error("{}==>: {}<==", CONSTANT::Prefix, Innermost(std::current_exception()));
    }
}

void MainThreadJobQueue::Update() {
    Job job;
    if (TakeOne(job)) RunGuarded(job);
}

// Runs what is still waiting, so jobs handed over before the destruction are not lost, including
// those added by the jobs it runs.
void MainThreadJobQueue::OnDestroy() {
    Job job;
    while (TakeOne(job)) RunGuarded(job);
}

}  // namespace QUAV
