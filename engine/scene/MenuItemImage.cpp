/*
 * Makes a menu item from up to three picture files. The create overloads fill in a missing
 * disabled picture or call-back and end in initWithNormalImage, which loads the sprites through
 * spriteFor and hands them to initWithNormalSprite. Only the normal picture is required, but any
 * named picture that fails to load fails the whole item.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Make.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// False when a named picture cannot be made; `out` stays null for "".
bool spriteFor(const std::string& file, Sprite*& out) {
    // Set before the early return, because the caller's pointers start uninitialised.
    out = nullptr;
    if (file.empty()) return true;
    out = Sprite::create(file);
    if (!out) {
        log("MenuItemImage: picture \"%s\" is missing", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const ccMenuCallback& callback) {
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const ccMenuCallback& callback) {
    return makeWith<MenuItemImage>([&](MenuItemImage* item) {
        return item->initWithNormalImage(normalFile, selectedFile, disabledFile, callback);
    });
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile) {
    return create(normalFile, selectedFile, disabledFile, ccMenuCallback());
}

bool MenuItemImage::initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, const ccMenuCallback& callback) {
    if (normalFile.empty()) {
        log("MenuItemImage: no normal picture named");
        return false;
    }
    Sprite *normal, *selected, *disabled;
    // Loading stops at the first failure. An empty selected or disabled name is not a failure: it
    // passes on as a null sprite.
    if (!spriteFor(normalFile, normal) || !spriteFor(selectedFile, selected) || !spriteFor(disabledFile, disabled)) {
        return false;
    }
    return initWithNormalSprite(normal, selected, disabled, callback);
}

}  // namespace engine
