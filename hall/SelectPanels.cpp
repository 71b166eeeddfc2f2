/*
 * Builds the table that says what each panel's buttons write and open, and finds a panel by name.
 * The table is made on the first lookup and not changed afterwards. Regular button rows come from
 * loops, irregular ones are spelled out.
 */
#include "hall/SelectPanels.h"

#include "hall/GameNames.h"

namespace hall {

namespace {

using K = ModeWrite::Kind;

// The result must equal the widget name in the layout, for example "Button_3" for 3.
std::string buttonName(int n) { return "Button_" + std::to_string(n); }

std::vector<SelectPanel> buildPanels() {
    std::vector<SelectPanel> list;

    SelectPanel tiles{panels::kLianLianKan, "LianLianKan.csb", {}};
    // These buttons write nothing; the mode travels as the scene argument, so Button_3 opens the
    // scene with 3.
    for (int mode = 1; mode <= 4; ++mode) tiles.buttons.push_back({buttonName(mode), {}, scenes::kLevelScene, mode});
    list.push_back(tiles);

    list.push_back({panels::kFangKuai,
                    "FangKuai.csb",
                    {
                        {"Button_1", {{K::Variable, modes::kSelectGameType, 0}}, scenes::kElsfkGamesScence},
                        {"Button_2", {}, scenes::kElsfkLevel},
                    }});

    // The first two buttons open the same scene. Button_1 first stores false under kIsArchive,
    // while Button_2 leaves the stored value as it is.
    list.push_back({panels::kXingXing,
                    "star.csb",
                    {
                        {"Button_1", {{K::Bool, keys::kIsArchive, 0}}, scenes::kStarGameLayer},
                        {"Button_2", {}, scenes::kStarGameLayer},
                        {"Button_3", {}, scenes::kStarLevel},
                    }});

    SelectPanel sliding{panels::kHuaRongDao, "HuaRongDao.csb", {}};
    // Sizes run two ahead of the button number: Button_1 gives 3 and Button_8 gives 10.
    for (int n = 1; n <= 8; ++n) sliding.buttons.push_back(slidingLevelButton(buttonName(n), n + 2));
    list.push_back(sliding);

    SelectPanel sudoku{panels::kShuDu, "ShuDu.csb", {}};
    // Variants go up in twos: 200, 202, 204 and 206 for buttons 1 to 4.
    for (int n = 1; n <= 4; ++n) sudoku.buttons.push_back(sudokuLevelButton(buttonName(n), 198 + 2 * n));
    list.push_back(sudoku);

    // Buttons 1 to 3 share a scene and differ in kTowWhichGame and in the second key they write.
    // Button_4 opens another scene and leaves kTowWhichGame untouched.
    list.push_back({panels::kTZFE,
                    "TZFE.csb",
                    {
                        {"Button_1",
                         {{K::Int, keys::kTowWhichGame, 200}, {K::Int, keys::kTowIsContinu, 299}},
                         scenes::kTowGameScene},
                        {"Button_2",
                         {{K::Int, keys::kTowWhichGame, 202}, {K::Int, keys::kTowFiveIsContinu, 301}},
                         scenes::kTowGameScene},
                        {"Button_3",
                         {{K::Int, keys::kTowWhichGame, 204}, {K::Int, keys::kTowSixIsContinu, 303}},
                         scenes::kTowGameScene},
                        {"Button_4", {{K::Int, keys::kTowComIsContinu, 305}}, scenes::kCompoundScene},
                    }});
    return list;
}

}  // namespace

ModeButton slidingLevelButton(const std::string& button, int size) {
    return {button, {{K::Int, keys::kHrWhichGame, size}}, scenes::kHRLevel};
}

ModeButton sudokuLevelButton(const std::string& button, int variant) {
    return {button, {{K::Int, keys::kSuWhichGame, variant}}, scenes::kSuduLevel};
}

const std::vector<SelectPanel>& selectPanels() {
    // Built once and kept as a static, so the pointers findSelectPanel() returns stay valid while
    // the program runs.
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
