#include "hall/SelectPanels.h"

namespace hall {

namespace {

using K = ModeWrite::Kind;

std::string buttonName(int n) { return "Button_" + std::to_string(n); }

std::vector<SelectPanel> buildPanels() {
    std::vector<SelectPanel> panels;

    SelectPanel tiles{"LianLianKan", "LianLianKan.csb", {}};
    for (int mode = 1; mode <= 4; ++mode) tiles.buttons.push_back({buttonName(mode), {}, "levelScene::create", mode});
    panels.push_back(tiles);

    panels.push_back({"FangKuai",
                      "FangKuai.csb",
                      {
                          {"Button_1", {{K::Variable, "selectGameType", 0}}, "ElsfkGamesScence::scene"},
                          {"Button_2", {}, "ElsfkLevel::createScene"},
                      }});

    panels.push_back({"XingXing",
                      "star.csb",
                      {
                          {"Button_1", {{K::Bool, "isArchive", 0}}, "StarGameLayer::createScene"},
                          {"Button_2", {}, "StarGameLayer::createScene"},
                          {"Button_3", {}, "StarLevel::createScene"},
                      }});

    SelectPanel sliding{"HuaRongDao", "HuaRongDao.csb", {}};
    for (int n = 1; n <= 8; ++n) sliding.buttons.push_back(slidingLevelButton(buttonName(n), n + 2));
    panels.push_back(sliding);

    SelectPanel sudoku{"ShuDu", "ShuDu.csb", {}};
    for (int n = 1; n <= 4; ++n) sudoku.buttons.push_back(sudokuLevelButton(buttonName(n), 198 + 2 * n));
    panels.push_back(sudoku);

    panels.push_back({"TZFE",
                      "TZFE.csb",
                      {
                          {"Button_1",
                           {{K::Int, "tow_which_game", 200}, {K::Int, "tow_isContinu", 299}},
                           "TowGameScene::createScene"},
                          {"Button_2",
                           {{K::Int, "tow_which_game", 202}, {K::Int, "tow_five_isContinu", 301}},
                           "TowGameScene::createScene"},
                          {"Button_3",
                           {{K::Int, "tow_which_game", 204}, {K::Int, "tow_six_isContinu", 303}},
                           "TowGameScene::createScene"},
                          {"Button_4", {{K::Int, "tow_com_isContinu", 305}}, "CompoundScene::createScene"},
                      }});
    return panels;
}

}  // namespace

ModeButton slidingLevelButton(const std::string& button, int size) {
    return {button, {{K::Int, "hr_which_game", size}}, "HRLevel::createScene"};
}

ModeButton sudokuLevelButton(const std::string& button, int variant) {
    return {button, {{K::Int, "su_WhichGame", variant}}, "SuduLevel::createScene"};
}

const std::vector<SelectPanel>& selectPanels() {
    static const std::vector<SelectPanel> panels = buildPanels();
    return panels;
}

const SelectPanel* findSelectPanel(const std::string& name) {
    for (const SelectPanel& panel : selectPanels()) {
        if (panel.name == name) return &panel;
    }
    return nullptr;
}

}  // namespace hall
