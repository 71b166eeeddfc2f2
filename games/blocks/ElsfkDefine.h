#pragma once
// The falling-block game's settings holder, made on first use and kept for
// the process: it loads the undo props left (blocks::Elsfk_props) from
// "fhdj" and gives the task levels' tables.
#include <string>
#include <vector>

#include "games/blocks/ElsfkLevelData.h"

class ElsfkDefine {
public:
    static ElsfkDefine* getInstance();

    // The level rows are built in; kept for the callers that ask for them
    // before each read (it changes nothing).
    void addLevel() {}
    // The table entry of a level 1 … 80 (null for any other).
    const blocks::LevelInfo* levelInfo(int level) const { return blocks::levelInfo(level); }
    const std::vector<std::string>& levelRows(int level) const { return blocks::levelRows(level); }

private:
    ElsfkDefine();
};
