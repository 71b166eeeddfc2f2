/*
 * Declares two layers made through create(): a pause layer that is a plain Layer, and a prompt
 * telling the player to finish the earlier levels first.
 */
#pragma once
// Temporary stand-ins until the shared star screens land (removed on merge).
#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "hall/PromptLayer.h"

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
        // The single yes button only closes the prompt, so the player stays on the screen beneath.
        spec.buttons = {PromptLayer::singleYes("game/", PromptLayer::closeAction())};
        return initWithSpec(spec);
    }
};
