/*
 * Runs one set of checks on two singleton bases, one from CatUtilities and one from QUAV, through
 * a typed fixture that takes the probe type, log prefix and names from a case struct. The probes
 * are registered with the engine so that JSON snippets can place them by full name. The checks
 * take an instance through creation, lookup, lost registration, deferred destruction and
 * duplication, and count two log messages to tell which path Instant took. A last test covers a
 * subclass that overrides OnCreated.
 */
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/Singleton.h"
#include "sdk/Singleton.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class GameProbe : public CatUtilities::Singleton<GameProbe> {
public:
    int createdCalls = 0;
    // An override replaces the base version, so it has to pass the event on itself. The counter
    // goes up after the base call returns, whether or not this instance became the registered one.
    void OnCreated() override {
        CatUtilities::Singleton<GameProbe>::OnCreated();
        ++createdCalls;
    }
};

class SdkProbe : public QUAV::Singleton<SdkProbe> {};

struct GameCase {
    using Type = GameProbe;
    static constexpr const char* prefix = "";
    // Must equal the name given to ENGINE_REGISTER_TYPE: Place writes it into the JSON type field,
    // and an auto-created object is named "Singleton_" plus this string.
    static constexpr const char* fullName = "CatTests.GameProbe";
    static constexpr const char* shortName = "GameProbe";
};
struct SdkCase {
    using Type = SdkProbe;
    static constexpr const char* prefix = "[Pelmar3rdLib]";
    static constexpr const char* fullName = "QUAV.Tests.SdkProbe";
    static constexpr const char* shortName = "SdkProbe";
};

}  // namespace

ENGINE_REGISTER_TYPE(GameProbe, Behaviour, "CatTests.GameProbe");
ENGINE_REGISTER_TYPE(SdkProbe, Behaviour, "QUAV.Tests.SdkProbe");

template <class Case>
class SingletonInstant : public testing_support::EngineTest {
protected:
    using T = typename Case::Type;
    std::string Missing() const { return std::string(Case::prefix) + "==> Singleton doesnt exist!!! <=="; }
    std::string Created() const {
        // This message uses the short name while the object name uses the full one. For SdkProbe
        // it reads "[Pelmar3rdLib]==> Auto create SdkProbe !!! <==".
        return std::string(Case::prefix) + "==> Auto create " + Case::shortName + " !!! <==";
    }
    GameObject* Place(const std::string& name) {
        return LoadOne(R"({ "objects": [ { "name": ")" + name + R"(", "components": [ { "type": ")" +
                       Case::fullName + R"(" } ] } ] })");
    }
};

using Cases = ::testing::Types<GameCase, SdkCase>;
TYPED_TEST_SUITE(SingletonInstant, Cases);

// The body compiles as a template over a dependent base, so fixture members are reached through
// this-> and the probe type through TestFixture.
TYPED_TEST(SingletonInstant, NoneLoadedCreatesOnceWithBothWarnings) {
    using T = typename TestFixture::T;
    // The query comes before Instant to show that it neither creates nor logs: the Missing count
    // is still 1 after both calls.
    EXPECT_EQ(T::TryGetInstance(), nullptr);
    T* first = T::Instant();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), std::string("Singleton_") + TypeParam::fullName);
    EXPECT_EQ(this->log().Count(this->Missing()), 1);
    EXPECT_EQ(this->log().Count(this->Created()), 1);
    EXPECT_EQ(T::Instant(), first);
    EXPECT_EQ(this->log().Count(this->Missing()), 1) << "a registered instance logs nothing";
    EXPECT_EQ(this->log().Count(this->Created()), 1);
    EXPECT_EQ(T::TryGetInstance(), first);
}

TYPED_TEST(SingletonInstant, ALoadedInstanceRegistersItselfWhenCreated) {
    using T = typename TestFixture::T;
    GameObject* placed = this->Place("Manager");
    EXPECT_EQ(T::Instant(), placed->GetComponent<T>());
    EXPECT_EQ(this->log().Count(this->Missing()), 0);
}

TYPED_TEST(SingletonInstant, AnUnregisteredActiveInstanceIsFoundWithOneWarning) {
    using T = typename TestFixture::T;
    GameObject* placed = this->Place("Manager");
    // Forget the registration, as after its object was replaced in the registry.
    CatUtilities::SingletonRegistry::Current().Set(typeid(T), nullptr);
    EXPECT_EQ(T::TryGetInstance(), nullptr) << "the query does not look further";
    // With the registration gone, Instant logs Missing, then finds the live component and returns
    // it, so nothing is created.
    EXPECT_EQ(T::Instant(), placed->GetComponent<T>());
    EXPECT_EQ(this->log().Count(this->Missing()), 1);
    EXPECT_EQ(this->log().Count(this->Created()), 0);
}

TYPED_TEST(SingletonInstant, DestroyedInstanceCountsAsMissing) {
    using T = typename TestFixture::T;
    GameObject* placed = this->Place("Manager");
    Object::Destroy(placed);
    EXPECT_EQ(T::TryGetInstance(), placed->GetComponent<T>()) << "alive until the end of the frame";
    // Destroy is deferred, so the instance stays registered until this step ends the frame. The
    // placed pointer must not be used after it.
    this->Step();
    EXPECT_EQ(T::TryGetInstance(), nullptr);
    T* next = T::Instant();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(this->log().Count(this->Missing()), 1);
    EXPECT_EQ(this->log().Count(this->Created()), 1);
    EXPECT_EQ(next->gameObject()->name(), std::string("Singleton_") + TypeParam::fullName);
}

TYPED_TEST(SingletonInstant, ASecondInstanceLosesItsObjectAtTheEndOfTheFrame) {
    using T = typename TestFixture::T;
    GameObject* first = this->Place("First");
    GameObject* second = this->Place("Second");
    // The raw pointer says nothing about whether the object is still alive, so a Ref is kept to
    // test that after the step.
    Ref<GameObject> secondRef(second);
    EXPECT_EQ(T::Instant(), first->GetComponent<T>());
    EXPECT_TRUE(secondRef) << "destroyed by the engine's deferred rule";
    this->Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(T::Instant(), first->GetComponent<T>());
    EXPECT_EQ(this->log().Count(this->Missing()), 0);
}

TYPED_TEST(SingletonInstant, FreshEngineStartsWithoutRegistrations) {
    using T = typename TestFixture::T;
    EXPECT_EQ(T::TryGetInstance(), nullptr);
}

class SingletonOverride : public testing_support::EngineTest {};

TEST_F(SingletonOverride, SubclassWorkRunsAfterTheBaseEvenForADuplicate) {
    GameObject* a = LoadOne(R"({ "objects": [ { "name": "A", "components": [ { "type": "CatTests.GameProbe" } ] } ] })");
    GameObject* b = LoadOne(R"({ "objects": [ { "name": "B", "components": [ { "type": "CatTests.GameProbe" } ] } ] })");
    // No frame is stepped after loading B, so the duplicate is still alive and its counter can be
    // read.
    EXPECT_EQ(a->GetComponent<GameProbe>()->createdCalls, 1);
    EXPECT_EQ(b->GetComponent<GameProbe>()->createdCalls, 1);
    EXPECT_EQ(GameProbe::TryGetInstance(), a->GetComponent<GameProbe>());
}
