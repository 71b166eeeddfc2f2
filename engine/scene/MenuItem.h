#pragma once
// A tappable entry of a Menu. The menu selects it while a touch that began
// on it stays on it and activates it when that touch is released on it;
// activate() runs the call-back (with the item as the sender) when the item
// is enabled. The anchor is the centre; the hit area is the content box.
#include <functional>

#include "engine/scene/Node.h"

namespace engine {

using ccMenuCallback = std::function<void(Ref*)>;

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);

    bool init() override;
    bool initWithCallback(const ccMenuCallback& callback);

    // Runs the call-back when enabled. The item stays alive while it runs.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    const ccMenuCallback& getCallback() const { return _callback; }

    // The content box in world space.
    Rect rect() const;

private:
    ccMenuCallback _callback;
    bool _selected = false;
    bool _enabled = true;
};

}  // namespace engine
