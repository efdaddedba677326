/*
 * Checks remote configuration reads made from two threads at once. The main thread drives the
 * engine frame by frame, and a second thread blocks inside a read until those frames bring its
 * answer, so the main thread has to keep stepping while the reader waits. Both tests watch an
 * atomic flag for the reader's return and bound their waiting loops by wall-clock time.
 */
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "tests/sdk/BridgeFixture.h"

using namespace engine;
using namespace QUAV;
using testing_support::BridgeTest;

namespace {

TEST_F(BridgeTest, AwaitedReadsAndABlockingReadFromAnotherThread) {
    FireBaseBridge* b = MakeBridge();
    EXPECT_TRUE(b->GetConfigValueRemoteAsync("shared").IsEmpty());
    EXPECT_TRUE(log().Contains(
        "[Pelmar3rdLib]==> GetConfigValueRemoteAsync(shared) on the main thread before the fetch is done: returning an empty value <=="));

    auto awaited = b->GetConfigValueRemote("shared");
    auto missing = b->GetConfigValueRemote("authored_only");
    // Another thread blocks on a read while the main thread runs frames.
    std::optional<std::string> fromThread;
    // The reader writes the plain optional before it sets this flag, and join() orders that write
    // before the main thread looks at it.
    std::atomic<bool> threadDone{false};
    std::thread reader([&] {
        fromThread = b->GetConfigValueRemoteAsync("remote_only").StringValue();
        threadDone = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(threadDone && awaited.IsCompleted() && missing.IsCompleted()) && std::chrono::steady_clock::now() < deadline) Step();
    reader.join();
    ASSERT_TRUE(awaited.IsCompleted());
    EXPECT_EQ(awaited.GetResult().StringValue(), "remote");
    EXPECT_TRUE(missing.GetResult().IsEmpty());
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Remote dont have key authored_only !<=="));
    EXPECT_EQ(fromThread, "0.5");
    // After the fetch the main thread gets its answer at once.
    EXPECT_EQ(b->GetConfigValueRemoteAsync("shared").StringValue(), "remote");
}

}  // namespace

namespace {

TEST_F(BridgeTest, ABlockedReaderOnAnotherThreadIsReleasedWhenTheBridgeGoes) {
    client().ScriptFetch(FetchOutcome::Hang());
    FireBaseBridge* b = MakeBridge();
    // Taken before the reader starts, so a rise in the count proves that its job was posted. The
    // wait below yields without stepping, because a frame could run the job and hide the rise.
    const size_t pendingBefore = eng().dispatcher().Pending();
    std::atomic<bool> threadDone{false};
    // Optional, so that a read which has not returned differs from one that returned a non-empty
    // value.
    std::optional<bool> empty;
    std::thread reader([&] {
        empty = b->GetConfigValueRemoteAsync("shared").IsEmpty();
        threadDone = true;
    });
    // Let the read reach the main thread and start waiting for the fetch that never comes.
    const auto posted = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (eng().dispatcher().Pending() == pendingBefore && std::chrono::steady_clock::now() < posted) std::this_thread::yield();
    StepSeconds(3.f);
    EXPECT_FALSE(threadDone);
    // The scripted fetch hangs, so destroying the bridge is what must end the wait, with an empty
    // value.
    Object::Destroy(b->gameObject());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!threadDone && std::chrono::steady_clock::now() < deadline) Step();
    ASSERT_TRUE(threadDone) << "the reader is still blocked";
    reader.join();
    EXPECT_EQ(empty, true);
}

}  // namespace
