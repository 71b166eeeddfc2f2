/*
 * Checks the two ways the engine carries plain data: reference-counted objects such as Integer and
 * String, and the Value type that holds a number, text, list or map. The objects are told apart by
 * type and belong to the autorelease pool once created. A Value converts on reading, giving zero,
 * false or empty text where nothing sensible exists, and copies its nested contents. Mutable list
 * or map access can change a Value's type, so reading and writing are not interchangeable.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(BaseValueObjects, CarryTheirValueAndAreToldApartByType) {
    // The array holds plain pointers without references of its own. The objects stay valid until
    // the pool is cleared at the end of the test.
    engine::Ref* objects[] = {engine::Bool::create(true), engine::Integer::create(-7),
                              engine::Float::create(1.5f), engine::Double::create(0.25),
                              engine::String::create("星星")};
    EXPECT_TRUE(engine::dynamicCast<engine::Bool>(objects[0])->getValue());
    EXPECT_EQ(engine::dynamicCast<engine::Integer>(objects[1])->getValue(), -7);
    EXPECT_EQ(engine::dynamicCast<engine::Float>(objects[2])->getValue(), 1.5f);
    EXPECT_EQ(engine::dynamicCast<engine::Double>(objects[3])->getValue(), 0.25);
    auto* s = dynamic_cast<engine::String*>(objects[4]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getString(), "星星");
    EXPECT_STREQ(s->getCString(), "星星");

    // Each object is exactly one of the kinds.
    for (int i = 0; i < 5; ++i) {
        // Each check adds 0 or 1, so a sum of 1 rules out both an unrecognised object and one that
        // matches two types.
        int kinds = engine::isKindOf<engine::Bool>(objects[i]) + engine::isKindOf<engine::Integer>(objects[i]) +
                    engine::isKindOf<engine::Float>(objects[i]) + engine::isKindOf<engine::Double>(objects[i]) +
                    engine::isKindOf<engine::String>(objects[i]);
        EXPECT_EQ(kinds, 1) << i;
    }
    EXPECT_EQ(engine::dynamicCast<engine::Integer>(nullptr), nullptr);
    EXPECT_EQ(objects[1]->getReferenceCount(), 1u) << "create hands the reference to the pool";
    // Frees the five objects, so nothing may use the array after this.
    engine::AutoreleasePool::getInstance()->clear();
}

TEST(BaseValue, ConvertsAcrossTypes) {
    struct Case {
        const char* name;
        Value v;
        Value::Type type;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Fractions are cut toward zero, so -3.75 reads as -3. 1e30 does not fit an int and reads as
    // 0. Text is parsed: "17" gives 17, "true" gives 1, and "abc" gives 0 and false. A list has no
    // scalar reading at all.
    const Case cases[] = {
        {"none", Value(), Value::Type::NONE, 0, 0.0, false, ""},
        {"int", Value(42), Value::Type::INTEGER, 42, 42.0, true, "42"},
        {"zero", Value(0), Value::Type::INTEGER, 0, 0.0, false, "0"},
        {"float", Value(2.5f), Value::Type::FLOAT, 2, 2.5, true, "2.5"},
        {"negative double", Value(-3.75), Value::Type::DOUBLE, -3, -3.75, true, "-3.75"},
        {"huge double", Value(1e30), Value::Type::DOUBLE, 0, 1e30, true, "1e+30"},
        {"true", Value(true), Value::Type::BOOLEAN, 1, 1.0, true, "true"},
        {"false", Value(false), Value::Type::BOOLEAN, 0, 0.0, false, "false"},
        {"numeric text", Value("17"), Value::Type::STRING, 17, 17.0, true, "17"},
        {"decimal text", Value(std::string("0.5")), Value::Type::STRING, 0, 0.5, true, "0.5"},
        {"word true", Value("true"), Value::Type::STRING, 1, 1.0, true, "true"},
        {"word false", Value("false"), Value::Type::STRING, 0, 0.0, false, "false"},
        {"other text", Value("abc"), Value::Type::STRING, 0, 0.0, false, "abc"},
        {"list", Value(ValueVector{Value(1)}), Value::Type::VECTOR, 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.v.getType(), c.type);
        EXPECT_EQ(c.v.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.asDouble);
        // The float reading has no column of its own: it must equal the expected double narrowed
        // to float.
        EXPECT_FLOAT_EQ(c.v.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.v.asBool(), c.asBool);
        EXPECT_EQ(c.v.asString(), c.asString);
    }
}

TEST(BaseValue, NestedMapsAndListsCopyDeeply) {
    ValueMap frame{{"x", Value(4)}, {"name", Value("star.png")}};
    ValueMap frames{{"star.png", Value(frame)}};
    Value doc(ValueMap{{"frames", Value(frames)}, {"list", Value(ValueVector{Value(1), Value("two")})}});

    Value copy = doc;
    // Writes three levels down in the copy. Had any level been shared, the 4 in doc would change
    // too.
    copy.asValueMap()["frames"].asValueMap()["star.png"].asValueMap()["x"] = Value(9);
    EXPECT_EQ(doc.asValueMap().at("frames").asValueMap().at("star.png").asValueMap().at("x").asInt(), 4);
    EXPECT_NE(copy, doc);
    // Putting the old number back makes the two equal again, so equality compares contents and not
    // identity.
    copy.asValueMap()["frames"].asValueMap()["star.png"].asValueMap()["x"] = Value(4);
    EXPECT_EQ(copy, doc);

    // Bound as const so that the reads below use the const access and cannot convert the value, as
    // the mutable access at the end of this test does.
    const Value& list = doc.asValueMap().at("list");
    ASSERT_EQ(list.asValueVector().size(), 2u);
    EXPECT_EQ(list.asValueVector()[1].asString(), "two");
    EXPECT_TRUE(Value(3).asValueMap().empty()) << "a non-map reads as an empty map";

    Value moved = std::move(copy);
    EXPECT_EQ(moved, doc);
    EXPECT_TRUE(copy.isNull());  // NOLINT: a moved-from value is empty by contract

    // The 5 is dropped when the value becomes a list: the size afterwards is 1, not 2.
    Value v(5);
    v.asValueVector().push_back(Value("a"));
    EXPECT_EQ(v.getType(), Value::Type::VECTOR) << "mutable access turns the value into a list";
    EXPECT_EQ(v.asValueVector().size(), 1u);
}

}  // namespace
