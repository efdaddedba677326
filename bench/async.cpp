// Workloads: 10,000 routines resumed every frame (100 owners x 100); 10,000 routines waiting
// scattered scaled seconds; 10,000 tasks with a pending delay that is not due; 10,000 tasks each
// awaiting a one-frame delay in a loop; starting and stopping one routine; a completion source
// resuming one awaiter.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Builds an engine, starts coroutines on it and measures what they cost. The four frame benchmarks
// start 10,000 routines or tasks, run one frame outside the timed loop and then time Step alone,
// so start-up stays out of the figures. The last two step no frame and time a start and stop, or a
// completion. Objects and tasks are created without naming an engine, so the Engine is constructed
// before them.
class Owner : public engine::Behaviour {
public:
    long steps = 0;
    // Has no exit of its own: it runs until it is stopped or its owner goes away.
    engine::Routine EveryFrame() {
        for (;;) {
            ++steps;
            co_await engine::NextFrame();
        }
    }
    engine::Routine EverySeconds(double s) {
        for (;;) {
            ++steps;
            co_await engine::WaitForSeconds(s);
        }
    }
};
ENGINE_REGISTER_TYPE(Owner, engine::Behaviour, "Bench.AsyncOwner");

std::vector<Owner*> MakeOwners(int n) {
    std::vector<Owner*> owners;
    for (int i = 0; i < n; ++i) owners.push_back(engine::GameObject::Create("o")->AddComponent<Owner>());
    return owners;
}

void BM_Frame10kRoutinesEveryFrame(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    auto owners = MakeOwners(100);
    // 100 owners with 100 routines give the 10,000 that SetItemsProcessed multiplies by, so change
    // the three numbers together.
    for (Owner* o : owners)
        for (int i = 0; i < 100; ++i) o->StartCoroutine(o->EveryFrame());
    eng.Step();
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10kRoutinesEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_Frame10kRoutinesWaitingSeconds(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    auto owners = MakeOwners(100);
    // A fixed seed gives the same waits on every run, and the range spreads the wake-ups over many
    // frames.
    engine::RandomSource rnd(7);
    for (Owner* o : owners)
        for (int i = 0; i < 100; ++i) o->StartCoroutine(o->EverySeconds(rnd.Range(0.1f, 2.f)));
    eng.Step();
    for (auto _ : state) eng.Step();
    // Counts the routines that are waiting, not the few that a frame resumes.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10kRoutinesWaitingSeconds)->Unit(benchmark::kMicrosecond);

// The coroutine keeps a reference, so the caller's counter must still exist whenever the body
// resumes.
engine::Task<void> WaitLong(long& done) {
    co_await engine::Delay(100000000);
    ++done;
}

void BM_Frame10kPendingDelays(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    long done = 0;
    for (int i = 0; i < 10000; ++i) WaitLong(done).Forget();
    eng.Step();
    for (auto _ : state) eng.Step();
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_Frame10kPendingDelays)->Unit(benchmark::kMicrosecond);

engine::Task<void> DelayLoop(long& steps) {
    for (;;) {
        ++steps;
        // A zero delay still suspends until a later frame; without that this loop would never give
        // control back.
        co_await engine::Delay(0);
    }
}

void BM_Frame10kTasksDelayingEachFrame(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    long steps = 0;
    for (int i = 0; i < 10000; ++i) DelayLoop(steps).Forget();
    eng.Step();
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_Frame10kTasksDelayingEachFrame)->Unit(benchmark::kMicrosecond);

void BM_StartAndStopRoutine(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    Owner* o = MakeOwners(1).front();
    for (auto _ : state) {
        auto h = o->StartCoroutine(o->EveryFrame());
        // Stopping within the iteration keeps live routines from piling up as the iteration count
        // grows.
        o->StopCoroutine(h);
    }
}
BENCHMARK(BM_StartAndStopRoutine);

engine::Task<int> AwaitSource(engine::Task<int> t) { co_return co_await t; }

void BM_CompletionSourceResume(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    for (auto _ : state) {
        engine::TaskCompletionSource<int> tcs;
        // The awaiter is made before SetResult so that it is waiting on an unfinished source; the
        // other order would measure a task that is already complete.
        auto t = AwaitSource(tcs.task());
        tcs.SetResult(1);
        benchmark::DoNotOptimize(t.GetResult());
    }
}
BENCHMARK(BM_CompletionSourceResume);

}  // namespace

BENCHMARK_MAIN();
