#pragma once
// Helpers of the songs screen tests: the screens on the running scene and
// the song file's copy (taps on nodes and widgets, the back key and the
// posted server answers are the shared ones of tests/support).
#include <tinyxml2.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/Harness.h"
#include "games/songs/DtwLayerGame.h"
#include "games/songs/DtwSelectQU.h"
#include "games/songs/DtwSongFile.h"
#include "tests/support/ScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace songs_test {

using testsupport::backKey;
using testsupport::postItemAnswer;
using testsupport::tapNode;
using testsupport::tapWidget;
using testsupport::widgetIn;

inline DtwLayerGame* playLayer(engine::testing::Harness& h) { return testsupport::frontOf<DtwLayerGame>(h); }
inline DtwSelectQU* songList(engine::testing::Harness& h) { return testsupport::frontOf<DtwSelectQU>(h); }

inline void writeCopy(const std::string& bytes) {
    engine::FileUtils::getInstance()->writeStringToFile(bytes, songs::SongFile::copyPath());
}

inline std::string copyBytes() {
    return engine::FileUtils::getInstance()->getStringFromFile(songs::SongFile::copyPath());
}

}  // namespace songs_test
