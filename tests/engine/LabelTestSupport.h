/*
 * Puts the process-wide file, font and texture singletons into a known state before each label
 * case and empties them afterwards, so nothing one case loads is found by the next. Fixtures that
 * extend it must call its SetUp and TearDown.
 */
#pragma once
// Shared by the label tests: a harness (log capture, director), the
// generated assets as the resource root, the bundled font, and empty caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/Label.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/Harness.h"
#include "games_asset_paths.h"

namespace label_test {

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(GAMES_BUILD_ASSETS);
        engine::FontCache::getInstance()->setDefaultFontPaths({});
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::BMFont::purgeCache();
        harness.clearLog();
    }
    void TearDown() override {
        // Draining the pool first releases autoreleased labels, which may still hold fonts and
        // textures, before the caches are emptied.
        engine::AutoreleasePool::getInstance()->clear();
        engine::BMFont::purgeCache();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::resetInstance();
    }
    size_t logCount(const std::string& text) const {
        // Counts matching lines, not occurrences: a line with the text twice counts once.
        const auto lines = harness.logLines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

    engine::testing::Harness harness;
};

}  // namespace label_test
