#pragma once
// Temporary stand-ins until the shared star screens land (removed on merge).
#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "games/stars/StarRules.h"
#include "hall/PromptLayer.h"

inline int grade = 0;

class StarPauseGame : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(StarPauseGame)
};

class StarPassLevelLayer : public PromptLayer {
public:
    ENGINE_CREATE_FUNC(StarPassLevelLayer)
    bool init() override {
        PromptLayer::Spec spec;
        spec.form = PromptLayer::Form::Direct;
        spec.backdrop = "game/black_bg.png";
        spec.panel = "preson/tk_bg.png";
        spec.logo = "game/tips_logo.png";
        spec.text = "您需要完成前面关卡\n才能玩本关哦";
        spec.textColor = PromptLayer::kBlue;
        spec.buttonKind = PromptLayer::ButtonKind::MenuItem;
        spec.buttons = {PromptLayer::singleYes("game/", PromptLayer::closeAction())};
        return initWithSpec(spec);
    }
};

class Star : public engine::Sprite {
public:
    static Star* create(int colour, int column, int row) {
        auto* s = new Star();
        if (s->engine::Sprite::initWithFile(stars::starPicture(colour))) {
            s->setScale(0.75f);
            s->setAnchorPoint(engine::Vec2(0, 0));
            s->setPosition(stars::positionOfItem(column, row));
            s->autorelease();
            return s;
        }
        delete s;
        return nullptr;
    }
};
