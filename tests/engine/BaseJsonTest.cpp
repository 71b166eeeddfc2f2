/*
 * Checks how JSON text is parsed, read by member name with a default, and turned into plain engine
 * values. The getters take a document or a single JSON object, and a member that is absent or of
 * the wrong type yields the caller's default instead of an error. The same holds after a failed
 * parse, so callers may read without checking first. Conversion to Value picks the type from the
 * JSON value and its size.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Json.h"

namespace {

TEST(BaseJson, TypedMemberReadsFallBackToTheDefault) {
    auto doc = engine::JsonDocument::parse(R"({
        "minLeven": 5, "levelInterval": 3, "neg": -2, "big": 4294967296, "float": 2.5,
        "text": "广告", "numText": "7", "flag": true, "nothing": null, "list": [1, 2],
        "obj": {"inner": 1}
    })");
    ASSERT_FALSE(doc.hasParseError());
    ASSERT_TRUE(doc.isObject());

    // One row lists what all four getters return for the same member. The defaults differ from the
    // values stored in the document, so a fallback cannot pass for a successful read.
    struct Case {
        const char* name;
        int asInt;         // default 0
        double asDouble;   // default -1
        std::string asString;  // default "?"
        bool asBool;       // default false
    };
    const Case cases[] = {
        {"minLeven", 5, 5.0, "?", false},
        {"neg", -2, -2.0, "?", false},
        {"big", 0, 4294967296.0, "?", false},  // beyond int: not an int
        {"float", 0, 2.5, "?", false},         // not an integer
        {"text", 0, -1.0, "广告", false},
        {"numText", 0, -1.0, "7", false},      // a string is no number here
        {"flag", 0, -1.0, "?", true},
        {"nothing", 0, -1.0, "?", false},
        {"list", 0, -1.0, "?", false},
        {"obj", 0, -1.0, "?", false},
        {"absent", 0, -1.0, "?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::getInt(doc, c.name, 0), c.asInt);
        EXPECT_EQ(engine::getDouble(doc, c.name, -1.0), c.asDouble);
        EXPECT_EQ(engine::getString(doc, c.name, "?"), c.asString);
        EXPECT_EQ(engine::getBool(doc, c.name, false), c.asBool);
    }
    // 4294967296 is 2^32: too large for getInt, which gave the default above, but within 64 bits.
    EXPECT_EQ(engine::getInt64(doc, "big", 0), 4294967296LL);
    EXPECT_EQ(engine::getInt(doc, "absent", 42), 42);
    // Nested objects are read through the pointer that findMember returns, with the same getters.
    const engine::Json* obj = engine::findMember(doc.root(), "obj");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(engine::getInt(*obj, "inner"), 1);
}

TEST(BaseJson, BadTextIsAParseErrorAndReadsGiveDefaults) {
    // Covers empty text, unfinished and malformed objects, bytes that are not UTF-8, and a
    // complete object followed by more text, which is refused as a whole.
    for (const char* text : {"", "{", "{\"minLeven\": }", "not json", "{\"a\":1} trailing", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        auto doc = engine::JsonDocument::parse(text);
        EXPECT_TRUE(doc.hasParseError());
        EXPECT_FALSE(doc.getParseError().empty());
        EXPECT_EQ(engine::getInt(doc, "minLeven", 0), 0);
    }
    // This text parses, so here the default comes from the root being a list and not from an
    // error.
    auto arr = engine::JsonDocument::parse("[1, 2]");
    ASSERT_FALSE(arr.hasParseError());
    EXPECT_EQ(engine::getInt(arr, "minLeven", 9), 9) << "a document that is no object has no members";
}

TEST(BaseJson, ConvertsToPlainValues) {
    auto doc = engine::JsonDocument::parse(
        R"({"name": "Panel_1", "tag": 12, "scale": 0.75, "visible": false, "big": 3000000000,
            "children": [{"name": "Button_1"}, null]})");
    ASSERT_FALSE(doc.hasParseError());
    // 12 fits an int and becomes INTEGER, while 3000000000 exceeds 2147483647 and becomes DOUBLE.
    // 0.75 is exact in binary, which allows the plain comparison below.
    engine::Value v = engine::jsonToValue(doc.root());
    const auto& m = v.asValueMap();
    EXPECT_EQ(m.at("name").asString(), "Panel_1");
    EXPECT_EQ(m.at("tag").getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(m.at("tag").asInt(), 12);
    EXPECT_EQ(m.at("scale").asFloat(), 0.75f);
    EXPECT_EQ(m.at("visible").getType(), engine::Value::Type::BOOLEAN);
    EXPECT_EQ(m.at("big").getType(), engine::Value::Type::DOUBLE);
    const auto& children = m.at("children").asValueVector();
    // The null entry keeps its place in the list as an empty value, so later indexes do not shift.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].asValueMap().at("name").asString(), "Button_1");
    EXPECT_TRUE(children[1].isNull());
}

}  // namespace
