#pragma once
// A menu item that shows a label (or any node): the node is its only child
// and sets its size. While selected the item is drawn 1.2 times larger;
// while disabled the label is tinted with the disabled colour.
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
    static MenuItemLabel* create(Node* label);

    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    Node* getLabel() const { return _label; }
    void setLabel(Node* label);
    // For a Label child; other nodes ignore it.
    void setString(const std::string& text);
    std::string getString() const;
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void fitToLabel();

    Node* _label = nullptr;  // a child
    Color3B _colorBackup = Color3B::WHITE;
    Color3B _disabledColor = Color3B(126, 126, 126);
    float _originalScale = 1;
    bool _zoomed = false;
};

}  // namespace engine
