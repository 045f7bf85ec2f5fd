/*
 * Checks the bridge between scene data and physics components: which types and fields are
 * registered, and how field values are read into a live RigidBody. Readers report problems through
 * a ReadContext, here one that collects messages, so the tests can tell a refused value from a
 * reported one.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Register.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

namespace glowwood {
namespace {

class Errors : public ReadContext {
public:
    std::vector<std::string> lines;
    void Error(const std::string& path, const std::string& message) override {
        lines.push_back(path + ": " + message);
    }
    // Runs at once instead of waiting for a whole scene to load; there are no other objects here
    // to wait for.
    void Defer(std::function<void()> fixup) override { fixup(); }
    GameObject* Resolve(std::string_view) override { return nullptr; }
    bool TemplateExists(const std::string&) override { return false; }
};

TEST(RegisterPhysics, ListsEveryComponentWithItsSceneFields) {
    Registry r;
    RegisterPhysicsComponents(r);
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Case& c :
         {Case{"RigidBody", {"bodyType", "mass", "gravityScale", "fixedRotation", "linearDamping"}},
          Case{"BoxCollider", {"size", "offset", "isTrigger", "friction", "bounciness"}},
          Case{"CircleCollider", {"radius", "offset", "isTrigger", "friction", "bounciness"}},
          Case{"ChainCollider", {"loops", "offset", "isTrigger", "friction", "bounciness"}}}) {
        const TypeInfo* t = r.Find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        // An equal count together with every name found rules out extra fields too.
        EXPECT_EQ(t->fields.size(), c.fields.size()) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->Field(f), nullptr) << c.type << "." << f;
    }
}

TEST(RegisterPhysics, ReadsSceneValuesAndNamesABadBodyType) {
    Registry r;
    RegisterPhysicsComponents(r);
    const TypeInfo* t = r.Find("RigidBody");
    auto made = t->make();
    // Refers into the object `made` owns, so `made` has to stay in scope.
    auto& rb = static_cast<RigidBody&>(*made);
    Errors errors;
    struct Case {
        const char* field;
        Json value;
        bool readable;
    };
    // Order matters: bodyType is set to kinematic first, and the number 3 comes last. Its read
    // must return false, add no error line and leave the body kinematic.
    for (const Case& c : {Case{"bodyType", "kinematic", true}, Case{"mass", 2.5, true},
                          Case{"gravityScale", 0, true}, Case{"fixedRotation", true, true},
                          Case{"bodyType", 3, false}})
        EXPECT_EQ(t->Field(c.field)->read(rb, c.value, errors,
                                          "/objects/0/components/0/" + std::string(c.field)),
                  c.readable)
            << c.field;
    EXPECT_EQ(rb.bodyType(), BodyType::Kinematic);
    EXPECT_EQ(rb.mass(), 2.5f);
    EXPECT_EQ(rb.gravityScale(), 0.0f);
    EXPECT_TRUE(rb.fixedRotation());
    EXPECT_TRUE(errors.lines.empty());

    // Unlike the number, an unknown name is a string and must be reported, with both the path and
    // the bad word in the message.
    t->Field("bodyType")->read(rb, "sideways", errors, "/objects/0/components/0/bodyType");
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("/objects/0/components/0/bodyType"), std::string::npos);
    EXPECT_NE(errors.lines[0].find("sideways"), std::string::npos);
    EXPECT_EQ(rb.bodyType(), BodyType::Kinematic) << "kept";
}

}  // namespace
}  // namespace glowwood
