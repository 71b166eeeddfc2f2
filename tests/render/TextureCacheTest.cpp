/*
 * Exercises the texture cache against a real 6 by 4 PNG that the fixture writes to a temporary
 * folder before each test. Names pass through a resolver to a full path, and the tests check that
 * different names for one path share a texture, that removal and failed loads leave nothing
 * cached, and that a texture made from an image is unaffected by later writes to it.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "LogCapture.h"

using engine::Image;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::string(::testing::TempDir()) + "/texcache_" + std::to_string(::getpid());
        // The -p flag also accepts an existing folder, which a second test in the same process
        // finds, since TearDown removes only the picture.
        std::string cmd = "mkdir -p '" + dir + "/pics'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        Image* img = Image::createBlank(6, 4, engine::Color4B(10, 20, 30, 255));
        ASSERT_TRUE(img->saveToPNG(dir + "/pics/a.png"));
        cache = TextureCache::create();
        // Names resolve inside the folder, as the file search paths do.
        cache->setPathResolver([this](const std::string& name) {
            // Absolute names pass unchanged, so "pics/a.png" and its full path resolve to the same
            // string.
            if (!name.empty() && name[0] == '/') return name;
            return dir + "/" + name;
        });
    }
    void TearDown() override {
        std::remove((dir + "/pics/a.png").c_str());
        engine::AutoreleasePool::getInstance()->clear();
    }
    std::string dir;
    RefPtr<TextureCache> cache;
};

}  // namespace

TEST_F(TextureCacheTest, OneTexturePerFileUnderEveryName) {
    Texture2D* byName = cache->addImage("pics/a.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getContentSize(), engine::Size(6, 4));
    EXPECT_EQ(byName->getPixel(5, 3), engine::Color4B(10, 20, 30, 255));
    EXPECT_TRUE(byName->isOpaque());
    EXPECT_EQ(byName->getPath(), dir + "/pics/a.png");

    EXPECT_EQ(cache->addImage("pics/a.png"), byName);
    EXPECT_EQ(cache->addImage(dir + "/pics/a.png"), byName);      // by full path
    EXPECT_EQ(cache->getTextureForKey("pics/a.png"), byName);
    EXPECT_EQ(cache->getTextureForKey(dir + "/pics/a.png"), byName);

    // Removing one name forgets every name of that texture; holders keep it.
    RefPtr<Texture2D> held(byName);
    cache->removeTextureForKey(dir + "/pics/a.png");
    EXPECT_EQ(cache->getTextureForKey("pics/a.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 6);

    Texture2D* again = cache->addImage("pics/a.png");
    ASSERT_NE(again, nullptr);
    // The held reference keeps the first texture alive, so its address cannot be reused and a
    // different pointer proves a fresh load.
    EXPECT_NE(again, held.get());
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureForKey("pics/a.png"), nullptr);
}

TEST_F(TextureCacheTest, MissingPictureGivesNullWithALogLine) {
    LogCapture logs;
    EXPECT_EQ(cache->addImage("pics/missing.png"), nullptr);
    EXPECT_EQ(logs.countContaining("pics/missing.png"), 1u);
    EXPECT_EQ(cache->getTextureCount(), 0u);

    // The picture itself exists in this test, so the null below comes from the empty resolved path
    // alone. The log must then quote the name as it was asked for.
    cache->setPathResolver([](const std::string&) { return std::string(); });
    EXPECT_EQ(cache->addImage("pics/a.png"), nullptr);
    EXPECT_EQ(logs.countContaining("\"pics/a.png\""), 1u);
}

TEST_F(TextureCacheTest, ImagesAddedUnderAKeyShareTheirPixels) {
    Image* img = Image::createBlank(2, 2, engine::Color4B(1, 2, 3, 4));
    Texture2D* tex = cache->addImage(img, "snapshot");
    ASSERT_NE(tex, nullptr);
    // Equal pointers show that no pixels were copied. This has to be checked before the write
    // below, which must separate the two.
    EXPECT_EQ(tex->getData(), img->getData());
    EXPECT_FALSE(tex->isOpaque());
    // Writing the image afterwards leaves the texture as it was.
    img->setPixel(0, 0, engine::Color4B(9, 9, 9, 9));
    EXPECT_EQ(tex->getPixel(0, 0), engine::Color4B(1, 2, 3, 4));
    EXPECT_EQ(cache->getTextureForKey("snapshot"), tex);
    EXPECT_EQ(cache->addImage(nullptr, "other"), nullptr);
}
