/*
 * Builds a small family of Behaviour types and looks them up in the type registry through their
 * common base Shape. Registration fills a registry shared by the process, so these types are in
 * place before the first test runs. The tests then search it by name without regard to letter
 * case, list the non-abstract descendants, and add and drop one type at run time.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

namespace {

class Shape : public Behaviour {};
class Circle : public Shape {};
class RoundCircle : public Circle {};
class AbstractSquare : public Shape {
public:
    virtual void Corners() = 0;
};
// Twin and TwinCased get full names that differ in letter case alone, which makes a lookup that
// ignores case ambiguous.
class Twin : public Shape {};
class TwinCased : public Shape {};
class Unrelated : public Behaviour {};

ENGINE_REGISTER_TYPE(Shape, Behaviour, "Tests.Shapes.Shape");
// RoundCircle is registered ahead of its base Circle, so finding descendants must not depend on
// the order of registration.
ENGINE_REGISTER_TYPE(RoundCircle, Circle, "Tests.Shapes.RoundCircle");
ENGINE_REGISTER_TYPE(Circle, Shape, "Tests.Shapes.Circle");
ENGINE_REGISTER_TYPE(AbstractSquare, Shape, "Tests.Shapes.AbstractSquare");
ENGINE_REGISTER_TYPE(Twin, Shape, "Tests.Shapes.Twin");
ENGINE_REGISTER_TYPE(TwinCased, Shape, "Tests.Shapes.TWIN");
ENGINE_REGISTER_TYPE(Unrelated, Behaviour, "Tests.Shapes.Unrelated");

const TypeInfo& ShapeInfo() { return TypeRegistry::Of<Shape>(); }

TEST(TypeRegistrySubclassTest, LookUpIgnoresLetterCaseAmongTheBasesSubclasses) {
    const TypeInfo* circle = TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "tests.shapes.CIRCLE");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->fullName, "Tests.Shapes.Circle");
    // Deeper descendants count, abstract ones too.
    EXPECT_EQ(TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "TESTS.SHAPES.ROUNDCIRCLE")->fullName,
              "Tests.Shapes.RoundCircle");
    EXPECT_NE(TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "tests.shapes.abstractsquare"), nullptr);
}

TEST(TypeRegistrySubclassTest, AMissingClassIsNullAndAnAmbiguousNameThrows) {
    EXPECT_EQ(TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "Tests.Shapes.Hexagon"), nullptr);
    // Not a subclass of the base, and the base itself, are not found.
    EXPECT_EQ(TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "Tests.Shapes.Unrelated"), nullptr);
    EXPECT_EQ(TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "Tests.Shapes.Shape"), nullptr);
    try {
        TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "tests.shapes.twin");
        FAIL() << "an ambiguous name must throw";
    } catch (const AmbiguousTypeName& e) {
        // The message lists both matches, with TWIN first because capital letters sort before
        // small ones.
        EXPECT_NE(std::string(e.what()).find("Tests.Shapes.TWIN, Tests.Shapes.Twin"), std::string::npos) << e.what();
    }
}

TEST(TypeRegistrySubclassTest, ConcreteSubclassesComeInFullNameOrder) {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::ConcreteSubclasses(ShapeInfo())) names.push_back(t->fullName);
    // AbstractSquare is left out because Corners is pure virtual; Shape itself is not listed
    // either.
    EXPECT_EQ(names, (std::vector<std::string>{"Tests.Shapes.Circle", "Tests.Shapes.RoundCircle", "Tests.Shapes.TWIN",
                                               "Tests.Shapes.Twin"}));
}

}  // namespace

namespace {

class LateShape : public Shape {};

TEST(TypeRegistrySubclassTest, ARunTimeRegistrationCanBeForgotten) {
    engine::TypeRegistry::Register<LateShape, Shape>("Tests.Shapes.Late");
    EXPECT_NE(engine::TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "tests.shapes.late"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Find("Tests.Shapes.Late"), nullptr);
    // The registry outlives this test, so a LateShape left behind would add an extra name to the
    // ConcreteSubclasses list checked above.
    engine::TypeRegistry::Unregister(typeid(LateShape));
    EXPECT_EQ(engine::TypeRegistry::FindSubclassIgnoreCase(ShapeInfo(), "tests.shapes.late"), nullptr);
    EXPECT_EQ(engine::TypeRegistry::Find("Tests.Shapes.Late"), nullptr);
    EXPECT_EQ(engine::TypeRegistry::Find("Late"), nullptr);
}

}  // namespace
