#pragma once
// A menu item made of up to three pictures (any nodes, usually sprites):
// normal, selected and disabled. Exactly one of them shows: the selected
// one while selected (the normal one when there is none), the disabled one
// while disabled (likewise). They are its children at its origin; the
// normal picture sets the item's size.
#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // Null (with a log line) without a normal picture.
    static MenuItemSprite* create(Node* normal, Node* selected, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);

    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);

    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selected; }
    Node* getDisabledImage() const { return _disabled; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void updateImagesVisibility();

private:
    void replaceImage(Node*& slot, Node* image, int z);

    Node* _normal = nullptr;    // children
    Node* _selected = nullptr;
    Node* _disabled = nullptr;
};

}  // namespace engine
