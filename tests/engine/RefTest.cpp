/*
 * Checks when reference-counted objects die, using a static count of live objects that the tests
 * share, so each test must bring it back to zero for the next one's expected numbers to hold.
 */
#include <gtest/gtest.h>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"

namespace {

struct Counted : engine::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Counted::alive = 0;

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrains) {
    auto* pool = engine::AutoreleasePool::getInstance();
    Counted* c = engine::createWithInit<Counted>(true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Counted::alive, 1);
    c->retain();
    pool->clear();
    EXPECT_EQ(Counted::alive, 1) << "a retained object survives the drain";
    c->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, FailedInitGivesNullAndFreesTheObject) {
    EXPECT_EQ(engine::createWithInit<Counted>(false), nullptr);
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, ObjectsAutoreleasedWhileDrainingAreReleasedToo) {
    struct Chain : engine::Ref {
        engine::Ref* next = nullptr;
        ~Chain() override {
            if (next) next->autorelease();
        }
    };
    auto* a = new Chain;
    auto* b = new Counted;
    // b has only the reference from new, which a's destructor hands to the pool during the drain,
    // so clear must also take entries added while it runs.
    a->next = b;
    a->autorelease();
    engine::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(engine::AutoreleasePool::getInstance()->size(), 0u);
}

}  // namespace
