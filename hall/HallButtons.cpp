#include "hall/HallButtons.h"

namespace hall {

const std::vector<HallButton>& hallButtons() {
    using A = HallButton::Action;
    static const std::vector<HallButton> buttons = {
        {"Button_1", A::PushScene, "GameScene::create"},          // bubble shooter
        {"Button_2", A::PushScene, "GameScene::create"},          // bubble shooter
        {"Button_3", A::OpenPanel, "LianLianKan"},                // tile matching
        {"Button_4", A::OpenPanel, "FangKuai"},                   // falling blocks
        {"Button_5", A::ReplaceScene, "DtwSelectQU::scene"},      // tiles to songs
        {"Button_6", A::ReplaceScene, "JfczLevel::createScene"},  // wheel and pins
        {"Button_7", A::OpenPanel, "XingXing"},                   // pop the stars
        {"Button_8", A::OpenPanel, "HuaRongDao"},                 // sliding puzzle
        {"Button_9", A::OpenPanel, "ShuDu"},                      // sudoku
        {"Button_10", A::OpenPanel, "TZFE"},                      // merge-number games
    };
    return buttons;
}

const std::vector<std::string>& panelNames() {
    static const std::vector<std::string> names = {"LianLianKan", "FangKuai", "XingXing",
                                                   "HuaRongDao",  "ShuDu",    "TZFE"};
    return names;
}

}  // namespace hall
