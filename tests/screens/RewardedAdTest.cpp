#include <gtest/gtest.h>

#include <vector>

#include "screens/RewardedAd.h"

using QUAV::AdUnitState;

namespace {

TEST(RewardedAd, OnlyTheFirstWatchedOfAShowGrants) {
    struct Case {
        const char* name;
        std::vector<AdUnitState> answers;
        int grants;
    };
    const Case cases[] = {
        {"refused", {AdUnitState::None}, 0},
        {"failed", {AdUnitState::PreOpen, AdUnitState::Interupt}, 0},
        {"closed early", {AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Closed}, 0},
        {"watched", {AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Watched, AdUnitState::Closed}, 1},
        {"watched again in the same show", {AdUnitState::Open, AdUnitState::Watched, AdUnitState::Watched, AdUnitState::Closed}, 1},
        {"closed before the watched answer", {AdUnitState::Open, AdUnitState::Closed, AdUnitState::Watched}, 1},
    };
    for (const Case& c : cases) {
        int grants = 0;
        QUAV::AdShowCallback show = RewardedAd::OncePerShow([&] { ++grants; });
        for (AdUnitState s : c.answers) show(0, s);
        EXPECT_EQ(grants, c.grants) << c.name;
    }
    // A new show grants again.
    int grants = 0;
    for (int show = 0; show < 2; ++show) {
        QUAV::AdShowCallback cb = RewardedAd::OncePerShow([&] { ++grants; });
        cb(0, AdUnitState::Watched);
        cb(0, AdUnitState::Watched);
    }
    EXPECT_EQ(grants, 2);
}

}  // namespace
