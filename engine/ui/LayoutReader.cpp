/*
 * Turns a layout written as JSON into a tree of nodes and widgets. readFile fetches the text, and
 * readText checks it as a whole before buildNode takes over: it finds the type in kinds(), checks
 * the fields, runs the builder, applies the common fields and goes on to the children. Builders
 * rely on checkFields having run, as they read values without testing them again. A node that
 * fails is logged and left out with its subtree while its siblings are still read; only a failing
 * root ends the read. CSLoader and GUIReader are entry points to the same reader.
 */
#include "engine/ui/LayoutReader.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string_view>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

namespace {

// JSON nesting refused before parsing: far beyond what kMaxDepth nodes need
// (two levels per node), so that a layout a little too deep is still read
// and cut off node by node, while absurd input costs nothing.
constexpr int kMaxJsonDepth = 1024;

// The form a field's value must have. Each entry needs its case in hasKind, which tests the value,
// and in kindName, which words the error. PAIR and RECT fix the array's length, and this is what
// lets the builders index the elements directly.
enum class Kind { NUMBER, INT, BOOL, STRING, PAIR, RECT, COLOR, NODES, CHAR };

// One permitted key and the form of its value. The name is compared exactly, so upper and lower
// case matter.
struct Field {
    const char* name;
    Kind kind;
};

// Fields every node may have.
const std::vector<Field> kCommonFields = {
    {"type", Kind::STRING},     {"name", Kind::STRING},    {"tag", Kind::INT},
    {"position", Kind::PAIR},   {"anchor", Kind::PAIR},    {"size", Kind::PAIR},
    {"scale", Kind::NUMBER},    {"scaleX", Kind::NUMBER},  {"scaleY", Kind::NUMBER},
    {"rotation", Kind::NUMBER}, {"visible", Kind::BOOL},   {"opacity", Kind::INT},
    {"color", Kind::COLOR},     {"zOrder", Kind::INT},     {"touchEnabled", Kind::BOOL},
    {"children", Kind::NODES},  {"comment", Kind::STRING},
};

// Fields of every widget.
const std::vector<Field> kWidgetFields = {
    {"enabled", Kind::BOOL},
    {"bright", Kind::BOOL},
    {"swallowTouches", Kind::BOOL},
    {"percentPosition", Kind::PAIR},
};

// Shared by ImageView, Button and LoadingBar. The fields that name the pictures themselves differ
// and stand in each type's own list.
const std::vector<Field> kPictureFields = {
    {"resType", Kind::STRING},
    {"scale9", Kind::BOOL},
    {"capInsets", Kind::RECT},
};

// Shared by panels, ScrollView and ListView. Here "capInsets" and "resType" belong to the
// background picture.
const std::vector<Field> kPanelFields = {
    {"backgroundColor", Kind::COLOR},   {"backgroundEndColor", Kind::COLOR}, {"backgroundColorType", Kind::STRING},
    {"backgroundOpacity", Kind::INT},   {"backgroundImage", Kind::STRING},   {"backgroundScale9", Kind::BOOL},
    {"capInsets", Kind::RECT},          {"clipping", Kind::BOOL},            {"layoutType", Kind::STRING},
    {"resType", Kind::STRING},
};

// The state of one read, passed by reference through the whole recursion, so that the node limit
// holds for the tree and not for each parent. cutOff remembers that the limit was logged, as
// otherwise every further node would add a line.
struct Context {
    std::string source;
    int nodes = 0;
    bool cutOff = false;
};

// What a node is called in log lines.
std::string describe(const Json& j, int index) {
    const std::string type = getString(j, "type", "?");
    const std::string name = getString(j, "name");
    char buf[64];
    if (!name.empty()) return "node \"" + name + "\" (" + type + ")";
    // The index is the node's place in reading order, parents before their children and the root
    // as 0. An unnamed Text read third is called `node #2 (Text)`.
    std::snprintf(buf, sizeof buf, "node #%d (", index);
    return buf + type + ")";
}

// Infinity and NaN are refused, as they would spread through every transform worked out from them.
bool isNumber(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// True for an integer that fits an int, so that get<int>() afterwards loses nothing: 2147483647
// passes and 2147483648 does not.
bool isInt(const Json& v) {
    if (v.is_number_integer()) {
        // Unsigned values are compared without going through int64_t, where the largest ones would
        // wrap round: 18446744073709551615 would turn into -1 and pass.
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
        const int64_t i = v.get<int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    }
    return false;
}

// The length must match exactly, so [1, 2, 3] is not taken for a pair with something left over.
bool isNumbers(const Json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const Json& e : v) {
        if (!isNumber(e)) return false;
    }
    return true;
}

// Reads two hex digits per channel. For "#ff8000" the first pair gives 15 * 16 + 15 = 255, the
// second 8 * 16 + 0 = 128 and the third 0. `out` is written only once all six digits are good.
bool parseHexColor(const std::string& s, Color3B& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = s[1 + 2 * i + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
            else return false;
            v[i] = v[i] * 16 + d;
        }
    }
    out = Color3B(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]));
    return true;
}

// Takes both spellings of a colour, the string and the array of three integers. On failure `out`
// keeps its value, which color() uses for its fallback.
bool readColor(const Json& v, Color3B& out) {
    if (v.is_string()) return parseHexColor(v.get<std::string>(), out);
    if (!v.is_array() || v.size() != 3) return false;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        if (!isInt(v[i])) return false;
        c[i] = v[i].get<int>();
        // Checked before the cast to uint8_t, which would otherwise wrap: 256 would come out as 0.
        if (c[i] < 0 || c[i] > 255) return false;
    }
    out = Color3B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
    return true;
}

bool hasKind(const Json& v, Kind kind) {
    switch (kind) {
        case Kind::NUMBER: return isNumber(v);
        case Kind::INT: return isInt(v);
        case Kind::BOOL: return v.is_boolean();
        case Kind::STRING: return v.is_string();
        case Kind::PAIR: return isNumbers(v, 2);
        case Kind::RECT: return isNumbers(v, 4);
        case Kind::COLOR: {
            Color3B c;
            return readColor(v, c);
        }
        // Only the array itself is tested. Its elements are judged one by one in buildNode, so a
        // bad child costs that child and not its parent.
        case Kind::NODES: return v.is_array();
        // The string must decode to at least one character, because the TextAtlas builder takes
        // element 0 of the result. Further characters are ignored there.
        case Kind::CHAR: return (v.is_string() && !utf8ToUtf32(v.get<std::string>()).empty()) || isInt(v);
    }
    return false;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::NUMBER: return "a number";
        case Kind::INT: return "an integer";
        case Kind::BOOL: return "true or false";
        case Kind::STRING: return "a string";
        case Kind::PAIR: return "two numbers";
        case Kind::RECT: return "four numbers";
        case Kind::COLOR: return "a colour ([r, g, b] of 0 to 255, or \"#rrggbb\")";
        case Kind::NODES: return "an array of nodes";
        case Kind::CHAR: return "a character or its code";
    }
    return "?";
}

// Indexes the array without a test, so the field must be listed as PAIR for the node's type and
// checkFields must have passed. An absent field gives the fallback.
Vec2 pair(const Json& j, const char* name, Vec2 fallback = Vec2()) {
    const Json* m = findMember(j, name);
    if (!m) return fallback;
    return Vec2((*m)[0].get<float>(), (*m)[1].get<float>());
}

// As with pair(), the field has to be listed, here as RECT. Without it the result is an empty
// rectangle, which the builders hand on as the cap insets.
Rect rect4(const Json& j, const char* name) {
    const Json* m = findMember(j, name);
    if (!m) return Rect::ZERO;
    return Rect((*m)[0].get<float>(), (*m)[1].get<float>(), (*m)[2].get<float>(), (*m)[3].get<float>());
}

Color3B color(const Json& j, const char* name, Color3B fallback = Color3B::WHITE) {
    const Json* m = findMember(j, name);
    Color3B c = fallback;
    // The result of readColor can be dropped: a value it refuses leaves `c` at the fallback.
    if (m) readColor(*m, c);
    return c;
}

// A builder makes the node of one type from its fields; it sets `error` and
// returns null when it cannot.
using Builder = std::function<Node*(const Json&, std::string& error)>;

// What the reader knows about one type. fieldSets points to the shared lists, which are constants
// that live as long as the program, and `own` holds the fields of this type alone. `widget` must
// be true only if the builder returns a Widget, since applyCommon does a static_cast on the
// strength of it.
struct NodeKind {
    std::vector<const std::vector<Field>*> fieldSets;
    std::vector<Field> own;
    Builder build;
    bool widget = false;
};

// An enumerated string field; false (and `error`) for a value not listed.
template <typename E>
bool choice(const Json& j, const char* name, const std::map<std::string, E>& values, E& out, std::string& error) {
    const Json* m = findMember(j, name);
    // An absent field counts as success and leaves `out` alone, so the value the caller put there
    // is the default.
    if (!m) return true;
    auto it = values.find(m->get<std::string>());
    if (it == values.end()) {
        error = std::string("field \"") + name + "\" has an unknown value \"" + m->get<std::string>() + "\"";
        return false;
    }
    out = it->second;
    return true;
}

// The builders start `type` at LOCAL, which therefore holds when the field is absent. Any string
// other than the two listed here refuses the node.
bool resType(const Json& j, Widget::TextureResType& out, std::string& error) {
    static const std::map<std::string, Widget::TextureResType> kTypes = {
        {"local", Widget::TextureResType::LOCAL}, {"plist", Widget::TextureResType::PLIST}};
    return choice(j, "resType", kTypes, out, error);
}

std::string missing(const std::string& what) { return what + " could not be loaded"; }

// Fills in the panel part of a Panel, ScrollView or ListView. The enumerated values and the
// opacity are checked before the panel is changed; the background picture can still fail later,
// and then the caller drops the panel.
bool setupPanel(Layout* panel, const Json& j, std::string& error) {
    static const std::map<std::string, Layout::BackGroundColorType> kColorTypes = {
        {"none", Layout::BackGroundColorType::NONE},
        {"solid", Layout::BackGroundColorType::SOLID},
        {"gradient", Layout::BackGroundColorType::GRADIENT}};
    static const std::map<std::string, Layout::Type> kLayoutTypes = {{"absolute", Layout::Type::ABSOLUTE},
                                                                     {"vertical", Layout::Type::VERTICAL},
                                                                     {"horizontal", Layout::Type::HORIZONTAL}};
    // The type follows from the colours given: none gives NONE, "backgroundColor" alone gives
    // SOLID, and an end colour gives GRADIENT. An explicit "backgroundColorType" is read
    // afterwards and wins, so "none" hides colours that are present.
    Layout::BackGroundColorType colorType = findMember(j, "backgroundColor") ? Layout::BackGroundColorType::SOLID
                                                                             : Layout::BackGroundColorType::NONE;
    if (findMember(j, "backgroundEndColor")) colorType = Layout::BackGroundColorType::GRADIENT;
    Layout::Type layoutType = Layout::Type::ABSOLUTE;
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    if (!choice(j, "backgroundColorType", kColorTypes, colorType, error) ||
        !choice(j, "layoutType", kLayoutTypes, layoutType, error) || !resType(j, type, error)) {
        return false;
    }
    // The kind INT lets any int through, and the cast to uint8_t further down would wrap: 300
    // would become 44.
    const int opacity = getInt(j, "backgroundOpacity", 255);
    if (opacity < 0 || opacity > 255) {
        error = "field \"backgroundOpacity\" is out of 0 to 255";
        return false;
    }
    // applyCommon sets the size again for all widgets, but the rest of this setup, and the inner
    // size in setupScroll, should already find the panel at its final size.
    if (const Json* size = findMember(j, "size")) {
        panel->setContentSize(Size((*size)[0].get<float>(), (*size)[1].get<float>()));
    }
    const Color3B bg = color(j, "backgroundColor");
    // The two-colour call feeds only the gradient. The single colour is set in any case, white
    // when absent.
    if (findMember(j, "backgroundEndColor")) {
        panel->setBackGroundColor(bg, color(j, "backgroundEndColor"));
    }
    panel->setBackGroundColor(bg);
    panel->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
    panel->setBackGroundColorType(colorType);
    const std::string image = getString(j, "backgroundImage");
    if (!image.empty()) {
        panel->setBackGroundImageCapInsets(rect4(j, "capInsets"));
        panel->setBackGroundImageScale9Enabled(getBool(j, "backgroundScale9", false));
        if (panel->getBackGroundImageFile() != image) panel->setBackGroundImage(image, type);
        // setBackGroundImage returns nothing, so success is read from the panel: it keeps the old
        // file name when the picture could not be loaded.
        if (panel->getBackGroundImageFile() != image) {
            error = missing("background picture \"" + image + "\"");
            return false;
        }
    }
    // The fallback is the panel's present value and not false, so a class that starts with
    // clipping on keeps it when the layout says nothing.
    panel->setClippingEnabled(getBool(j, "clipping", panel->isClippingEnabled()));
    panel->setLayoutType(layoutType);
    return true;
}

const std::vector<Field> kScrollFields = {
    {"direction", Kind::STRING}, {"innerSize", Kind::PAIR}, {"bounce", Kind::BOOL},
    {"inertia", Kind::BOOL},     {"scrollBar", Kind::BOOL},
};

// Adds the scrolling fields on top of setupPanel. Every fallback is read from the view itself, so
// a layout changes only what it names and a ListView keeps its own defaults.
bool setupScroll(ScrollView* view, const Json& j, std::string& error) {
    static const std::map<std::string, ScrollView::Direction> kDirections = {
        {"none", ScrollView::Direction::NONE},
        {"vertical", ScrollView::Direction::VERTICAL},
        {"horizontal", ScrollView::Direction::HORIZONTAL},
        {"both", ScrollView::Direction::BOTH}};
    ScrollView::Direction direction = view->getDirection();
    // The direction is checked first but set only after the panel part has succeeded.
    if (!choice(j, "direction", kDirections, direction, error) || !setupPanel(view, j, error)) return false;
    view->setDirection(direction);
    view->setBounceEnabled(getBool(j, "bounce", view->isBounceEnabled()));
    view->setInertiaScrollEnabled(getBool(j, "inertia", view->isInertiaScrollEnabled()));
    view->setScrollBarEnabled(getBool(j, "scrollBar", view->isScrollBarEnabled()));
    if (const Json* inner = findMember(j, "innerSize")) {
        view->setInnerContainerSize(Size((*inner)[0].get<float>(), (*inner)[1].get<float>()));
    }
    return true;
}

// One builder for CheckBox and RadioButton, which share the calls made here. When create() gives
// null, `error` stays empty and buildNode puts in a general message.
template <typename T>
Node* buildCheckButton(const Json& j, std::string& error) {
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    if (!resType(j, type, error)) return nullptr;
    T* button = T::create();
    if (!button) return nullptr;
    // All five pictures go in with one call that gives one result, so the message cannot say which
    // of them was missing.
    if (!button->loadTextures(getString(j, "background"), getString(j, "backgroundSelected"), getString(j, "cross"),
                              getString(j, "backgroundDisabled"), getString(j, "crossDisabled"), type)) {
        error = missing("a picture");
        return nullptr;
    }
    button->setSelected(getBool(j, "selected", false));
    return button;
}

const std::vector<Field> kCheckFields = {
    {"background", Kind::STRING},         {"backgroundSelected", Kind::STRING}, {"cross", Kind::STRING},
    {"backgroundDisabled", Kind::STRING}, {"crossDisabled", Kind::STRING},      {"selected", Kind::BOOL},
    {"resType", Kind::STRING},
};

// Maps each type name to its field lists and builder; it is made on the first call and kept from
// then on. An entry lists the shared sets, the own fields, the builder and the widget flag, which
// is left out for plain nodes. A field that a builder reads must be in one of the lists: otherwise
// it is logged as unknown and reaches the builder without a check of its kind.
const std::map<std::string, NodeKind>& kinds() {
    static const std::map<std::string, NodeKind> table = [] {
        std::map<std::string, NodeKind> t;
        t["Node"] = {{}, {}, [](const Json&, std::string&) -> Node* { return Node::create(); }};
        t["Layer"] = {{}, {}, [](const Json&, std::string&) -> Node* { return Layer::create(); }};
        // Entered under two names, so "Panel" and "Layout" in a file mean the same thing.
        NodeKind panel{{&kWidgetFields, &kPanelFields}, {}, [](const Json& j, std::string& error) -> Node* {
                           Layout* l = Layout::create();
                           if (l && !setupPanel(l, j, error)) return nullptr;
                           return l;
                       }, true};
        t["Panel"] = panel;
        t["Layout"] = panel;
        t["ScrollView"] = {{&kWidgetFields, &kPanelFields, &kScrollFields}, {},
                           [](const Json& j, std::string& error) -> Node* {
                               ScrollView* v = ScrollView::create();
                               if (v && !setupScroll(v, j, error)) return nullptr;
                               return v;
                           }, true};
        t["ListView"] = {{&kWidgetFields, &kPanelFields, &kScrollFields},
                         {{"itemsMargin", Kind::NUMBER}, {"gravity", Kind::STRING}},
                         [](const Json& j, std::string& error) -> Node* {
                             static const std::map<std::string, ListView::Gravity> kGravity = {
                                 {"left", ListView::Gravity::LEFT},
                                 {"right", ListView::Gravity::RIGHT},
                                 {"centerHorizontal", ListView::Gravity::CENTER_HORIZONTAL},
                                 {"top", ListView::Gravity::TOP},
                                 {"bottom", ListView::Gravity::BOTTOM},
                                 {"centerVertical", ListView::Gravity::CENTER_VERTICAL}};
                             ListView* l = ListView::create();
                             if (!l) return nullptr;
                             // The list's own gravity serves as the default, so an absent field
                             // changes nothing.
                             ListView::Gravity gravity = l->getGravity();
                             // setupScroll covers the panel fields as well, so this one call
                             // brings the list to the state a ScrollView would have; only the two
                             // list fields are left to do.
                             if (!choice(j, "gravity", kGravity, gravity, error) || !setupScroll(l, j, error)) {
                                 return nullptr;
                             }
                             l->setGravity(gravity);
                             l->setItemsMargin(getFloat(j, "itemsMargin", 0));
                             return l;
                         }, true};
        t["CheckBox"] = {{&kWidgetFields}, kCheckFields, buildCheckButton<CheckBox>, true};
        t["RadioButton"] = {{&kWidgetFields}, kCheckFields, buildCheckButton<RadioButton>, true};
        t["Sprite"] = {{}, {{"image", Kind::STRING}, {"frame", Kind::STRING}},
                       [](const Json& j, std::string& error) -> Node* {
                           const std::string image = getString(j, "image");
                           const std::string frame = getString(j, "frame");
                           // Equal means both are given or both are missing, and either case is
                           // refused. With just one of them filled, the two tests differ and the
                           // line below picks the matching create call.
                           if (image.empty() == frame.empty()) {
                               error = "a sprite needs either \"image\" or \"frame\"";
                               return nullptr;
                           }
                           Sprite* s = image.empty() ? Sprite::createWithSpriteFrameName(frame) : Sprite::create(image);
                           if (!s) error = missing("picture \"" + (image.empty() ? frame : image) + "\"");
                           return s;
                       }};
        t["ImageView"] = {{&kWidgetFields, &kPictureFields}, {{"image", Kind::STRING}},
                          [](const Json& j, std::string& error) -> Node* {
                              Widget::TextureResType type = Widget::TextureResType::LOCAL;
                              if (!resType(j, type, error)) return nullptr;
                              ImageView* v = ImageView::create();
                              if (!v) return nullptr;
                              // The insets and nine-slice are set before the picture is loaded, so
                              // it is fitted with them from the start.
                              v->setCapInsets(rect4(j, "capInsets"));
                              v->setScale9Enabled(getBool(j, "scale9", false));
                              const std::string image = getString(j, "image");
                              // An image view without "image" is allowed and stays empty for the
                              // program to fill. Only a picture that is named and cannot be loaded
                              // refuses the node.
                              if (!image.empty() && !v->loadTexture(image, type)) {
                                  error = missing("picture \"" + image + "\"");
                                  return nullptr;
                              }
                              return v;
                          }, true};
        t["Button"] = {{&kWidgetFields, &kPictureFields},
                       {{"normal", Kind::STRING}, {"pressed", Kind::STRING}, {"disabled", Kind::STRING},
                        {"text", Kind::STRING}, {"font", Kind::STRING}, {"fontSize", Kind::NUMBER},
                        {"textColor", Kind::COLOR}, {"pressedAction", Kind::BOOL}, {"zoomScale", Kind::NUMBER}},
                       [](const Json& j, std::string& error) -> Node* {
                           Widget::TextureResType type = Widget::TextureResType::LOCAL;
                           if (!resType(j, type, error)) return nullptr;
                           Button* b = Button::create();
                           if (!b) return nullptr;
                           b->setCapInsets(rect4(j, "capInsets"));
                           b->setScale9Enabled(getBool(j, "scale9", false));
                           // Each entry is both the JSON field to read and, by its first letter,
                           // the choice of the load call. A further state would need a first
                           // letter other than n, p and d.
                           for (const char* state : {"normal", "pressed", "disabled"}) {
                               const std::string file = getString(j, state);
                               if (file.empty()) continue;
                               const bool ok = state[0] == 'n'   ? b->loadTextureNormal(file, type)
                                               : state[0] == 'p' ? b->loadTexturePressed(file, type)
                                                                 : b->loadTextureDisabled(file, type);
                               if (!ok) {
                                   error = missing(std::string(state) + " picture \"" + file + "\"");
                                   return nullptr;
                               }
                           }
                           // The title fields are passed on only when present, so the button's own
                           // defaults for font, size and colour stay in force.
                           if (findMember(j, "font")) b->setTitleFontName(getString(j, "font"));
                           if (findMember(j, "fontSize")) b->setTitleFontSize(getFloat(j, "fontSize"));
                           if (findMember(j, "textColor")) b->setTitleColor(color(j, "textColor"));
                           if (findMember(j, "text")) b->setTitleText(getString(j, "text"));
                           b->setPressedActionEnabled(getBool(j, "pressedAction", false));
                           if (findMember(j, "zoomScale")) b->setZoomScale(getFloat(j, "zoomScale"));
                           return b;
                       }, true};
        t["Text"] = {{&kWidgetFields},
                     {{"text", Kind::STRING}, {"font", Kind::STRING}, {"fontSize", Kind::NUMBER},
                      {"textColor", Kind::COLOR}, {"hAlign", Kind::STRING}, {"vAlign", Kind::STRING}},
                     [](const Json& j, std::string& error) -> Node* {
                         static const std::map<std::string, TextHAlignment> kH = {
                             {"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER},
                             {"right", TextHAlignment::RIGHT}};
                         static const std::map<std::string, TextVAlignment> kV = {
                             {"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER},
                             {"bottom", TextVAlignment::BOTTOM}};
                         TextHAlignment h = TextHAlignment::LEFT;
                         TextVAlignment v = TextVAlignment::TOP;
                         if (!choice(j, "hAlign", kH, h, error) || !choice(j, "vAlign", kV, v, error)) return nullptr;
                         const float size = getFloat(j, "fontSize", 20);
                         // NUMBER admits 0 and negative values, so the lower bound has to be
                         // checked here. With no field the size is 20.
                         if (size <= 0) {
                             error = "field \"fontSize\" must be above 0";
                             return nullptr;
                         }
                         Text* text = Text::create(getString(j, "text"), getString(j, "font"), size);
                         if (!text) {
                             error = missing("font \"" + getString(j, "font") + "\"");
                             return nullptr;
                         }
                         // Set in any case: a text without "textColor" becomes white.
                         text->setTextColor(Color4B(color(j, "textColor")));
                         text->setTextHorizontalAlignment(h);
                         text->setTextVerticalAlignment(v);
                         // For a Text, "size" is the box the words are set in. applyCommon leaves
                         // Text out for this reason, so this is the only place that uses the
                         // field.
                         if (const Json* area = findMember(j, "size")) {
                             text->setTextAreaSize(Size((*area)[0].get<float>(), (*area)[1].get<float>()));
                         }
                         return text;
                     }, true};
        t["TextBMFont"] = {{&kWidgetFields}, {{"text", Kind::STRING}, {"fntFile", Kind::STRING}},
                           [](const Json& j, std::string& error) -> Node* {
                               const std::string fnt = getString(j, "fntFile");
                               // Caught here to give a message that names the field, where a
                               // failed load would only report an empty file name.
                               if (fnt.empty()) {
                                   error = "a bitmap-font text needs \"fntFile\"";
                                   return nullptr;
                               }
                               TextBMFont* t = TextBMFont::create(getString(j, "text"), fnt);
                               if (!t) error = missing("bitmap font \"" + fnt + "\"");
                               return t;
                           }, true};
        t["TextAtlas"] = {{&kWidgetFields},
                          {{"text", Kind::STRING}, {"charMap", Kind::STRING}, {"itemWidth", Kind::INT},
                           {"itemHeight", Kind::INT}, {"startChar", Kind::CHAR}},
                          [](const Json& j, std::string& error) -> Node* {
                              const std::string map = getString(j, "charMap");
                              const int w = getInt(j, "itemWidth"), h = getInt(j, "itemHeight");
                              // INT admits 0 and negative cells, so they are refused before the
                              // map is cut up by them.
                              if (map.empty() || w <= 0 || h <= 0) {
                                  error = "a character-map text needs \"charMap\" and cells above 0";
                                  return nullptr;
                              }
                              const Json* start = findMember(j, "startChar");
                              // Without the field the map starts at the digit 0. A string gives
                              // its first character and a number is the code itself, so "5" means
                              // code 53 while 5 means code 5.
                              int first = '0';
                              if (start) {
                                  first = start->is_string()
                                              ? static_cast<int>(utf8ToUtf32(start->get<std::string>())[0])
                                              : start->get<int>();
                              }
                              TextAtlas* t = TextAtlas::create(getString(j, "text"), map, w, h, first);
                              if (!t) error = missing("character map \"" + map + "\"");
                              return t;
                          }, true};
        t["LoadingBar"] = {{&kWidgetFields, &kPictureFields},
                           {{"image", Kind::STRING}, {"percent", Kind::NUMBER}, {"direction", Kind::STRING}},
                           [](const Json& j, std::string& error) -> Node* {
                               static const std::map<std::string, LoadingBar::Direction> kDirections = {
                                   {"left", LoadingBar::Direction::LEFT}, {"right", LoadingBar::Direction::RIGHT}};
                               Widget::TextureResType type = Widget::TextureResType::LOCAL;
                               LoadingBar::Direction direction = LoadingBar::Direction::LEFT;
                               if (!resType(j, type, error) || !choice(j, "direction", kDirections, direction, error)) {
                                   return nullptr;
                               }
                               LoadingBar* bar = LoadingBar::create();
                               if (!bar) return nullptr;
                               bar->setCapInsets(rect4(j, "capInsets"));
                               bar->setScale9Enabled(getBool(j, "scale9", false));
                               const std::string image = getString(j, "image");
                               if (!image.empty() && !bar->loadTexture(image, type)) {
                                   error = missing("picture \"" + image + "\"");
                                   return nullptr;
                               }
                               bar->setDirection(direction);
                               // A bar without "percent" is full.
                               bar->setPercent(getFloat(j, "percent", 100));
                               return bar;
                           }, true};
        t["Armature"] = {{}, {{"armatureFile", Kind::STRING}, {"armature", Kind::STRING}, {"movement", Kind::STRING}},
                         [](const Json& j, std::string& error) -> Node* {
                             const std::string file = getString(j, "armatureFile");
                             const std::string name = getString(j, "armature");
                             if (name.empty()) {
                                 error = "an armature node needs \"armature\"";
                                 return nullptr;
                             }
                             // The data must be loaded before Armature::create looks the name up.
                             // "armatureFile" is optional: without it, the armature has to be
                             // known from an earlier load.
                             if (!file.empty() && !ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) {
                                 error = missing("armature file \"" + file + "\"");
                                 return nullptr;
                             }
                             Armature* a = Armature::create(name);
                             if (!a) {
                                 error = missing("armature \"" + name + "\"");
                                 return nullptr;
                             }
                             const std::string movement = getString(j, "movement");
                             // The movement starts while the layout is still being read, before
                             // the node has a parent.
                             if (!movement.empty()) a->getAnimation()->play(movement);
                             return a;
                         }};
        t["Particle"] = {{}, {{"plist", Kind::STRING}}, [](const Json& j, std::string& error) -> Node* {
                             const std::string plist = getString(j, "plist");
                             // An empty name never reaches create(); it ends in the same message
                             // as a file that cannot be loaded.
                             ParticleSystemQuad* p = plist.empty() ? nullptr : ParticleSystemQuad::create(plist);
                             if (!p) error = missing("particle file \"" + plist + "\"");
                             return p;
                         }};
        return t;
    }();
    return table;
}

// Checks the fields of a node against its kind; false (and `error`) for a
// field of the wrong type or value. Unknown fields are logged and ignored.
bool checkFields(const Json& j, const NodeKind& kind, Context& ctx, const std::string& who, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Field* field = nullptr;
        // Does not stop at a match, so a later list wins: a type's own field would take precedence
        // over a shared or common one of the same name.
        auto find = [&](const std::vector<Field>& set) {
            for (const Field& f : set) {
                if (it.key() == f.name) field = &f;
            }
        };
        find(kCommonFields);
        for (const auto* set : kind.fieldSets) find(*set);
        find(kind.own);
        if (!field) {
            log("Layout \"%s\": %s: unknown field \"%s\" ignored", ctx.source.c_str(), who.c_str(), it.key().c_str());
            // A misspelt field thus costs only its effect and a log line, while a known field with
            // a wrong value refuses the node.
            continue;
        }
        if (!hasKind(it.value(), field->kind)) {
            error = "field \"" + it.key() + "\" must be " + kindName(field->kind);
            return false;
        }
    }
    // Placed after the loop, when the value is known to be an int if it is there at all.
    // applyCommon narrows it to uint8_t without a further test.
    const int opacity = getInt(j, "opacity", 255);
    if (opacity < 0 || opacity > 255) {
        error = "field \"opacity\" is out of 0 to 255";
        return false;
    }
    if (const Json* size = findMember(j, "size")) {
        // Zero is allowed for either side. Indexing is fine here because the loop has already
        // checked "size" as a PAIR.
        if ((*size)[0].get<double>() < 0 || (*size)[1].get<double>() < 0) {
            error = "field \"size\" must not be negative";
            return false;
        }
    }
    return true;
}

// Applies the fields that all types share, after the builder. Most are touched only when present,
// so what the builder or the class has set stays. Position, rotation and visibility are set in any
// case: without fields the node sits at (0, 0), unturned and shown.
void applyCommon(Node* node, const Json& j, bool widget) {
    if (const Json* size = findMember(j, "size")) {
        const Size s((*size)[0].get<float>(), (*size)[1].get<float>());
        auto* w = dynamic_cast<Widget*>(node);
        // Text sizes are their text boxes (set by the builder).
        if (w && !dynamic_cast<Text*>(node)) {
            // Switched off first, because a widget that follows its content, as an ImageView does
            // at the start, would not hold the given size.
            w->ignoreContentAdaptWithSize(false);
            w->setContentSize(s);
        } else if (!w) {
            node->setContentSize(s);
        }
    }
    // Kinds may name themselves (an armature is called after its data).
    if (findMember(j, "name")) node->setName(getString(j, "name"));
    if (findMember(j, "tag")) node->setTag(getInt(j, "tag", Node::INVALID_TAG));
    if (findMember(j, "anchor")) node->setAnchorPoint(pair(j, "anchor"));
    node->setPosition(pair(j, "position"));
    // The common scale goes before the single axes, which then override it: "scale": 2 with
    // "scaleY": 1 ends as 2 across and 1 up.
    if (findMember(j, "scale")) node->setScale(getFloat(j, "scale", 1));
    if (findMember(j, "scaleX")) node->setScaleX(getFloat(j, "scaleX", 1));
    if (findMember(j, "scaleY")) node->setScaleY(getFloat(j, "scaleY", 1));
    node->setRotation(getFloat(j, "rotation", 0));
    node->setVisible(getBool(j, "visible", true));
    if (findMember(j, "opacity")) node->setOpacity(static_cast<uint8_t>(getInt(j, "opacity", 255)));
    if (findMember(j, "color")) node->setColor(color(j, "color"));
    // From here on the fields exist only on widgets, and the flag from the type's table entry is
    // what makes the cast below valid.
    if (!widget) return;
    auto* w = static_cast<Widget*>(node);
    if (findMember(j, "touchEnabled")) w->setTouchEnabled(getBool(j, "touchEnabled", false));
    if (findMember(j, "swallowTouches")) w->setSwallowTouches(getBool(j, "swallowTouches", true));
    if (findMember(j, "enabled")) w->setEnabled(getBool(j, "enabled", true));
    if (findMember(j, "bright")) w->setBright(getBool(j, "bright", true));
    if (findMember(j, "percentPosition")) {
        // Stores the percentages only. They become a position when a parent applies them, as
        // Layout::addChild does with its own size, and they then replace "position".
        w->setPositionPercent(pair(j, "percentPosition"));
        w->setPositionType(Widget::PositionType::PERCENT);
    }
}

void addToParent(Node* parent, Node* child, int z) { parent->addChild(child, z); }

// Declared ahead because buildChildren and buildNode call each other.
Node* buildNode(const Json& j, Context& ctx, int depth);

void buildChildren(Node* parent, const Json& j, Context& ctx, int depth, const std::string& who) {
    const Json* children = findMember(j, "children");
    if (!children) return;
    // The root has depth 0, so depths 0 to kMaxDepth - 1 are built. A node on the last level is
    // kept and only its children are dropped.
    if (depth + 1 >= LayoutReader::kMaxDepth) {
        log("Layout \"%s\": %s: nesting deeper than %d nodes; its children are skipped", ctx.source.c_str(),
            who.c_str(), LayoutReader::kMaxDepth);
        return;
    }
    for (const Json& c : *children) {
        // A child is complete, with its own subtree, before it is added, and the parent already
        // has its size from applyCommon. "zOrder" is read from the child's JSON, which has passed
        // checkFields by then; a null child has been dealt with in buildNode and is passed over.
        if (Node* child = buildNode(c, ctx, depth + 1)) addToParent(parent, child, getInt(c, "zOrder", 0));
    }
}

// Makes one node with everything below it, or returns null if it has to be left out. The reason is
// logged here, so callers need only test the pointer.
Node* buildNode(const Json& j, Context& ctx, int depth) {
    const int index = ctx.nodes;
    // Once the limit is reached every later node ends here. Those already built stay, so an
    // oversized layout comes out incomplete and not as null.
    if (ctx.nodes >= LayoutReader::kMaxNodes) {
        if (!ctx.cutOff) {
            log("Layout \"%s\": more than %d nodes; the rest are skipped", ctx.source.c_str(), LayoutReader::kMaxNodes);
            ctx.cutOff = true;
        }
        return nullptr;
    }
    // Counted before any check, so entries that turn out to be bad use up the limit too, which
    // also bounds the log lines they cause.
    ++ctx.nodes;
    if (!j.is_object()) {
        log("Layout \"%s\": node #%d is not an object; skipped", ctx.source.c_str(), index);
        return nullptr;
    }
    const std::string who = describe(j, index);
    const Json* type = findMember(j, "type");
    // The type is tested apart from the other fields, since the lists that checkFields works with
    // are found through it.
    if (!type || !type->is_string()) {
        log("Layout \"%s\": %s has no \"type\"; skipped", ctx.source.c_str(), who.c_str());
        return nullptr;
    }
    auto kind = kinds().find(type->get<std::string>());
    if (kind == kinds().end()) {
        log("Layout \"%s\": %s: unknown node type; skipped", ctx.source.c_str(), who.c_str());
        return nullptr;
    }
    std::string error;
    if (!checkFields(j, kind->second, ctx, who, error)) {
        log("Layout \"%s\": %s: %s; skipped", ctx.source.c_str(), who.c_str(), error.c_str());
        return nullptr;
    }
    Node* node = kind->second.build(j, error);
    if (!node) {
        // A builder that got null from a plain create() leaves no message, and this fills the gap.
        if (error.empty()) error = "it could not be made";
        log("Layout \"%s\": %s: %s; skipped", ctx.source.c_str(), who.c_str(), error.c_str());
        return nullptr;
    }
    // The order matters: the common fields override what the builder set, such as a name, and the
    // children come last so that they meet a parent with its final size and layout type.
    applyCommon(node, j, kind->second.widget);
    buildChildren(node, j, ctx, depth, who);
    return node;
}

// Deepest nesting of arrays and objects, stopping once past `limit`; strings
// are skipped.
int nestingDepth(std::string_view text, int limit) {
    // For {"a": [1, {"b": "[["}]} the depth climbs 1, 2, 3 and the brackets inside the string do
    // not count, so the result is 3.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over whatever it is, so an escaped quote
            // does not end the string and an escaped backslash does not escape the next one.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // One level past the limit is enough for the caller's test, so the rest of a long text
            // need not be scanned.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take this below 0. That does no harm here, as such text
            // is not JSON and the parser refuses it.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

// Runs the cheap tests on the raw text before anything is parsed, then checks the document's frame
// and builds the tree. `source` serves only to name the layout in log lines. Each failure is
// logged and gives null.
Node* LayoutReader::readText(const std::string& text, const std::string& source) {
    if (text.size() > kMaxFileBytes) {
        log("Layout \"%s\": larger than %zu bytes; not read", source.c_str(), kMaxFileBytes);
        return nullptr;
    }
    if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        log("Layout \"%s\": nested deeper than %d levels; not read", source.c_str(), kMaxJsonDepth);
        return nullptr;
    }
    JsonDocument doc = JsonDocument::parse(text);
    if (doc.hasParseError()) {
        log("Layout \"%s\": not JSON (%s)", source.c_str(), doc.getParseError().c_str());
        return nullptr;
    }
    const std::string kind = getString(doc, "kind");
    if (!doc.isObject() || kind != "layout") {
        // Gets its own message because such a file can be perfectly good JSON that was merely
        // passed to the wrong loader.
        if (kind == "armature") {
            log("Layout \"%s\": an armature file, not a layout (load it with ArmatureDataManager)", source.c_str());
        } else {
            log("Layout \"%s\": not a layout file (no \"kind\": \"layout\")", source.c_str());
        }
        return nullptr;
    }
    const Json* root = findMember(doc.root(), "root");
    if (!root || !root->is_object()) {
        log("Layout \"%s\": no \"root\" node", source.c_str());
        return nullptr;
    }
    // This "size" belongs to the document and not to a node, so checkFields never sees it and its
    // form and sign are tested here. A bad one refuses the whole layout.
    const Json* size = findMember(doc.root(), "size");
    if (size && (!isNumbers(*size, 2) || (*size)[0].get<double>() < 0 || (*size)[1].get<double>() < 0)) {
        log("Layout \"%s\": \"size\" must be two numbers not below 0; not read", source.c_str());
        return nullptr;
    }
    Context ctx;
    ctx.source = source;
    Node* node = buildNode(*root, ctx, 0);
    if (!node) {
        log("Layout \"%s\": the root node could not be made", source.c_str());
        return nullptr;
    }
    // The document's size is only a default: a root with a "size" of its own keeps that one.
    if (size && !findMember(*root, "size")) {
        const Size s((*size)[0].get<float>(), (*size)[1].get<float>());
        if (auto* w = dynamic_cast<Widget*>(node)) {
            w->ignoreContentAdaptWithSize(false);
            w->setContentSize(s);
        } else {
            node->setContentSize(s);
        }
    }
    return node;
}

Node* LayoutReader::readFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    // Asked separately, so that a missing file is reported as such and not as text that is not
    // JSON.
    if (!files->isFileExist(file)) {
        log("Layout \"%s\": file not found", file.c_str());
        return nullptr;
    }
    return readText(files->getStringFromFile(file), file);
}

}  // namespace ui

CSLoader* CSLoader::getInstance() {
    // Made on the first call and kept until the program ends; unlike GUIReader it cannot be
    // destroyed in between.
    static CSLoader instance;
    return &instance;
}

// Hands back the root as it is, which may be a plain node; widgetFromJsonFile is the call that
// promises a widget.
Node* CSLoader::createNode(const std::string& file) { return ui::LayoutReader::readFile(file); }

namespace {
GUIReader* gGuiReader = nullptr;
}

GUIReader* GUIReader::getInstance() {
    if (!gGuiReader) gGuiReader = new GUIReader();
    return gGuiReader;
}

void GUIReader::destroyInstance() {
    delete gGuiReader;
    // Cleared so that the next getInstance() makes a new reader and a second destroyInstance()
    // does nothing. Pointers fetched earlier must not be used after this.
    gGuiReader = nullptr;
}

// Reads a layout and makes sure the result is a widget: a root that is one comes back unchanged,
// and any other is put inside a new panel.
ui::Widget* GUIReader::widgetFromJsonFile(const std::string& file) {
    Node* root = ui::LayoutReader::readFile(file);
    if (!root) return nullptr;
    if (auto* w = dynamic_cast<ui::Widget*>(root)) return w;
    ui::Layout* holder = ui::Layout::create();
    if (!holder) return nullptr;
    // The holder takes over the root's size, so callers that ask the widget for its size get that
    // of the layout. The root keeps its own position, now relative to the holder.
    holder->setContentSize(root->getContentSize());
    holder->addChild(root);
    return holder;
}

}  // namespace engine
