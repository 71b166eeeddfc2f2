#pragma once
// A MenuItemSprite whose pictures are sprites made from picture files.
//     auto* buy = MenuItemImage::create("Store/but.png", "Store/but.png",
//                                       [this](Ref* sender) { onBtnClick(sender); });
// Null, with a log line naming the file, when a named picture is missing.
#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const ccMenuCallback& callback);
    // An empty name means no such picture.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = "");

    bool initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                             const std::string& disabledFile, const ccMenuCallback& callback);
};

}  // namespace engine
