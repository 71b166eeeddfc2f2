#include "hall/HallButtons.h"

#include "hall/GameNames.h"

namespace hall {

const std::vector<HallButton>& hallButtons() {
    using A = HallButton::Action;
    static const std::vector<HallButton> buttons = {
        {"Button_1", A::PushScene, scenes::kGameScene},      // bubble shooter
        {"Button_2", A::PushScene, scenes::kGameScene},      // bubble shooter
        {"Button_3", A::OpenPanel, panels::kLianLianKan},    // tile matching
        {"Button_4", A::OpenPanel, panels::kFangKuai},       // falling blocks
        {"Button_5", A::ReplaceScene, scenes::kDtwSelectQU}, // tiles to songs
        {"Button_6", A::ReplaceScene, scenes::kJfczLevel},   // wheel and pins
        {"Button_7", A::OpenPanel, panels::kXingXing},       // pop the stars
        {"Button_8", A::OpenPanel, panels::kHuaRongDao},     // sliding puzzle
        {"Button_9", A::OpenPanel, panels::kShuDu},          // sudoku
        {"Button_10", A::OpenPanel, panels::kTZFE},          // merge-number games
    };
    return buttons;
}

const std::vector<std::string>& panelNames() {
    static const std::vector<std::string> names = {panels::kLianLianKan, panels::kFangKuai, panels::kXingXing,
                                                   panels::kHuaRongDao,  panels::kShuDu,    panels::kTZFE};
    return names;
}

}  // namespace hall
