#pragma once
// The common make of the games' small modal prompts: a layer that blocks
// every touch beneath it, an optional dark backdrop, the framed panel
// picture scaled 0.75 at the screen centre, a logo near the panel's top, one
// text in the 30-point system font, and one or two picture buttons.
//
// Holder form: the content sits in a holder layer (z-order 10) that carries
// the touch blocker; the buttons' close() removes the holder and leaves the
// prompt as an empty layer that blocks nothing. Direct form: the content and
// the blocker are the prompt's own, and close() removes the prompt.
//
// A game's member is a subclass whose init() fills a Spec and calls
// initWithSpec():
//     PromptLayer::Spec spec;
//     spec.panel = "game/tk_bg.png";
//     spec.logo = "game/jewel_logo.png";
//     spec.text = "是否前往商城购买钻石?";
//     spec.buttons = {PromptLayer::pairYes("game/", [](PromptLayer* p) { ... }),
//                     PromptLayer::pairCancel("game/", PromptLayer::closeAction())};
//     return initWithSpec(spec);
// Positions on the panel are in its own, unscaled coordinates (PW x PH).
//
// A dialog inside a play layer (the merge games build theirs there): add the
// prompt to the play layer and place it at minus the layer's position, so
// that its content stands where it would on the screen; give the holder a
// colour (`holderColor`) where the dialog dims what it covers, and let the
// blocker take only the touches that begin on the board (`blockOnly`, in
// screen points), so that the buttons beside the board stay usable:
//     spec.holderColor = engine::Color4B(60, 80, 60, 80);
//     spec.blockOnly = engine::Rect(25, 200, side, side);
//     prompt->setPosition(-25, -200);
//     playLayer->addChild(prompt, 15);
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// A point on the panel: (PW * fx + dx, PH * fy + dy).
struct PanelPoint {
    float fx = 0.5f;
    float fy = 0.5f;
    float dx = 0;
    float dy = 0;
    engine::Vec2 on(const engine::Size& panel) const {
        return engine::Vec2(panel.width * fx + dx, panel.height * fy + dy);
    }
};

class PromptLayer : public engine::Layer {
public:
    enum class Form { Holder, Direct };
    enum class ButtonKind {
        Click,       // an image button with a click handler
        TouchEnded,  // an image button that acts when a touch ends on it
        MenuItem,    // a menu image item inside a menu at (0, 0) on the panel
    };
    using Action = std::function<void(PromptLayer* prompt)>;

    struct Button {
        std::string normal;
        std::string pressed;
        PanelPoint at;
        Action action;
    };

    struct Spec {
        Form form = Form::Holder;
        std::string backdrop;  // none when empty
        float backdropScale = 0.75f;
        // The art folder's "tk_bg.png". Empty: the prompt has only its holder
        // (or itself) and the backdrop, and no touch blocker.
        std::string panel = "tk_bg.png";
        std::string logo;
        float logoDrop = 50;  // below the panel's top edge
        std::string text;
        float textRise = 80;  // above the panel's centre (quit prompts: 60)
        engine::Color3B textColor = engine::Color3B::BLACK;
        // The text's font: "" for the system font, or a font name or file
        // ("fonts/Marker Felt.ttf"); a name no file matches falls back to
        // the bundled font.
        std::string textFont;
        float textSize = 30;
        // Holder form: a holder of this colour over the visible size (alpha
        // 0: a plain layer that shows nothing of its own).
        engine::Color4B holderColor{0, 0, 0, 0};
        // The blocker claims and swallows only the touches that begin inside
        // this rectangle (screen points); others reach what lies beneath.
        // None: every touch.
        std::optional<engine::Rect> blockOnly;
        ButtonKind buttonKind = ButtonKind::Click;
        std::vector<Button> buttons;
    };

    // The text colours the members use.
    static const engine::Color3B kBlue;  // (42, 123, 186)

    // The standard buttons: the pair's yes at (PW/2 + 100, PH/2 - 50) and
    // cancel at (PW/2 - 100, PH/2 - 50) from the art folder's "yes.png" /
    // "yes1.png" and "esc.png" / "esc1.png"; the single yes at (PW/2, PH/2 - 50).
    static Button pairYes(const std::string& artFolder, Action action);
    static Button pairCancel(const std::string& artFolder, Action action);
    static Button singleYes(const std::string& artFolder, Action action);
    // An action that only closes the prompt.
    static Action closeAction();
    // The buy-jewels prompts' yes: the jewel store opened on the prompt (at
    // z-order 15, over what the prompt covers), then the prompt closed.
    static Action openStoreAction();

    // A prompt of that spec (members usually subclass instead).
    static PromptLayer* create(const Spec& spec);

    using engine::Layer::init;
    // False when the layer or a picture of the panel, logo or buttons cannot
    // be made.
    bool initWithSpec(const Spec& spec);

    // Claims every touch that reaches the prompt's blocker (with
    // `blockOnly`, the blocker asks only for those inside the rectangle).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // Holder form: removes the holder; direct form: removes the prompt.
    void close();

    Form getForm() const { return _form; }
    const engine::Size& getVisibleSize() const { return _visibleSize; }
    // The holder (holder form; kept after it is removed), else null.
    engine::Layer* getHolder() const { return _holder.get(); }
    engine::Sprite* getPanel() const { return _panel; }  // null without a panel
    engine::Label* getText() const { return _text; }

protected:
    engine::Size _visibleSize;

private:
    Form _form = Form::Holder;
    engine::RefPtr<engine::Layer> _holder;
    engine::Sprite* _panel = nullptr;
    engine::Label* _text = nullptr;
};
