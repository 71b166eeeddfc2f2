/*
 * Checks that pictures survive encoding to PNG and JPEG and decoding back, and that hostile or
 * broken input is turned away with a null result and one telling log line. Most tests start from
 * the same small four-colour picture, either comparing known pixels after a round trip or damaging
 * its encoded bytes. Refusals are judged through LogCapture, which has to be alive before the
 * decoding call. Decoded pictures come back as raw pointers owned by the autorelease pool, so a
 * test clears the pool only after its last look at them.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LogCapture.h"

using engine::Color4B;
using engine::Image;
using engine::RefPtr;

namespace {

// The process id in the name keeps test runs that share a temporary directory from overwriting
// each other's files.
std::string tempPath(const std::string& name) {
    return std::string(::testing::TempDir()) + "/" + std::to_string(::getpid()) + "_" + name;
}

// Four 8x8 quadrants of distinct colours; the bottom-right one half transparent.
RefPtr<Image> quadrants() {
    const Color4B q[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {250, 200, 40, 128}};
    engine::PixelBuffer px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The row half picks the pair and the column half picks within it: (12, 3) gives 0 * 2
            // + 1, green, and (12, 12) gives 1 * 2 + 1, the half transparent one.
            const Color4B c = q[(y / 8) * 2 + x / 8];
            uint8_t* p = &px[(y * 16 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    RefPtr<Image> img(new Image());
    // The RefPtr holds its own reference, so this gives up the one from new and leaves the RefPtr
    // as sole owner.
    img->release();
    EXPECT_TRUE(img->initWithRawData(16, 16, std::move(px)));
    return img;
}

bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace

TEST(Image, WrittenPicturesDecodeBack) {
    struct Case {
        const char* file;
        int tolerance;              // JPEG is lossy
        // White shows through by 127/255, which adds 127 to each colour scaled by 128/255: 250
        // becomes 125 + 127 = 252, 200 becomes 227 and 40 becomes 147.
        Color4B bottomRightExpected;  // JPEG has no alpha: composed over white
        const char* magic;
    } cases[] = {
        {"round.png", 0, {250, 200, 40, 128}, "\x89PNG"},
        {"round.jpg", 12, {252, 227, 147, 255}, "\xFF\xD8\xFF"},
    };
    RefPtr<Image> source = quadrants();
    for (const auto& c : cases) {
        const std::string path = tempPath(c.file);
        ASSERT_TRUE(source->saveToFile(path)) << c.file;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(engine::readFileBytes(path, bytes));
        // The same call wrote both files, so the leading bytes show that the extension chose the
        // format. strlen works here because neither signature contains a zero byte.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::strlen(c.magic)), c.magic) << c.file;

        Image* decoded = Image::createWithFile(path);
        ASSERT_NE(decoded, nullptr) << c.file;
        EXPECT_EQ(decoded->getWidth(), 16);
        EXPECT_EQ(decoded->getHeight(), 16);
        // The sampled points lie in the middle of their quadrants, away from the borders where
        // JPEG mixes neighbouring colours.
        EXPECT_TRUE(near(decoded->getPixel(3, 3), Color4B(255, 0, 0, 255), c.tolerance)) << c.file;
        EXPECT_TRUE(near(decoded->getPixel(12, 3), Color4B(0, 255, 0, 255), c.tolerance)) << c.file;
        EXPECT_TRUE(near(decoded->getPixel(3, 12), Color4B(0, 0, 255, 255), c.tolerance)) << c.file;
        EXPECT_TRUE(near(decoded->getPixel(12, 12), c.bottomRightExpected, c.tolerance)) << c.file;
        std::remove(path.c_str());
    }
    // The in-memory encoder gives the same picture.
    std::vector<uint8_t> png = source->encodePNG();
    Image* fromMemory = Image::createWithData(png.data(), png.size(), "memory.png");
    ASSERT_NE(fromMemory, nullptr);
    // Comparing whole buffers also shows that colours stay straight by default: premultiplied, the
    // last quadrant would hold 125, 100, 20 instead of 250, 200, 40.
    EXPECT_EQ(std::vector<uint8_t>(fromMemory->getData(), fromMemory->getData() + fromMemory->getDataLen()),
              std::vector<uint8_t>(source->getData(), source->getData() + source->getDataLen()));
    EXPECT_FALSE(fromMemory->isOpaque());
    engine::AutoreleasePool::getInstance()->clear();
}

TEST(Image, PremultipliedPixelsAreWrittenStraight) {
    RefPtr<Image> img = quadrants();
    img->premultiplyAlpha();
    EXPECT_TRUE(img->hasPremultipliedAlpha());
    // Each colour is scaled by 128/255 and the fraction dropped: 250 gives 125.49, 200 gives
    // 100.39 and 40 gives 20.08. Full alpha leaves a pixel as it was.
    EXPECT_EQ(img->getPixel(12, 12), Color4B(125, 100, 20, 128));
    EXPECT_EQ(img->getPixel(0, 0), Color4B(255, 0, 0, 255));

    std::vector<uint8_t> png = img->encodePNG();
    Image* back = Image::createWithData(png.data(), png.size(), "straight.png", /*premultiply=*/false);
    ASSERT_NE(back, nullptr);
    // The fraction lost above cannot be recovered: 125 * 255 / 128 is about 249, not 250, hence
    // the tolerance.
    EXPECT_TRUE(near(back->getPixel(12, 12), Color4B(250, 200, 40, 128), 2));
    engine::AutoreleasePool::getInstance()->clear();
}

TEST(Image, BadInputGivesNullAndALogLineNamingIt) {
    // A PNG header that claims 100000 x 100000 pixels.
    const std::string hugePng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29) +
                                std::string(4, '\0');
    std::vector<uint8_t> validPng = quadrants()->encodePNG();
    // Half of a valid file still has the right signature, so the failure has to be noticed later,
    // when the data runs out.
    const std::string truncatedPng(validPng.begin(), validPng.begin() + validPng.size() / 2);
    // Formats other than PNG and JPEG never reach the decoder: a 16-bit PNM
    // like this one made it read past its buffer, and a well-formed GIF is
    // refused just the same.
    const std::string pnm16(
        "P6\n3 3\n\n525\0\x01\x02\x03\x04\x05\x16\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11", 29);
    const std::string gif(
        "GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;",
        43);
    struct Case {
        const char* name;
        // A std::string keeps its own length, so the zero bytes inside these samples survive. That
        // is also why the binary literals are built with explicit sizes.
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"garbage.png", "this is not a picture at all, just words"},
        {"huge.png", hugePng},
        {"truncated.png", truncatedPng},
        {"jpeg-start.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)},
        {"deep.ppm", pnm16},
        {"dot.gif", gif},
    };
    for (const auto& c : cases) {
        // A new capture for each case starts the count at zero.
        LogCapture logs;
        auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(Image::createWithData(data, c.bytes.size(), c.name), nullptr) << c.name;
        // Exactly one line means that no second layer reports the same failure again. The count is
        // taken before the probe below runs.
        EXPECT_EQ(logs.countContaining(c.name), 1u) << c.name;
        EXPECT_FALSE(engine::probeImageData(data, c.bytes.size())) << c.name;
    }
    LogCapture logs;
    EXPECT_EQ(Image::createWithFile("/nonexistent/dir/missing.png"), nullptr);
    // This has to stop the test on failure, because the first line is read next.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("/nonexistent/dir/missing.png"), std::string::npos);
}

TEST(Image, MalformedJpegHuffmanTablesAreRefusedBeforeDecoding) {
    // Start of image, one Huffman table segment, end of image. The decoder
    // would write past its table for more than 256 codes, and read past a
    // mask table for a DC symbol above 15.
    auto jpeg = [](uint8_t tableClass, const std::vector<uint8_t>& counts, uint8_t value) {
        // The two zeros at positions 4 and 5 hold the place of the segment length, which is known
        // only once the codes are in.
        std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xC4, 0, 0, tableClass};
        for (uint8_t c : counts) {
            bytes.push_back(c);
        }
        for (uint8_t c : counts) {
            for (int k = 0; k < c; ++k) bytes.push_back(value);
        }
        // The length counts its own two bytes but not the start of image or the segment's marker,
        // four bytes in all. With 320 codes it is 7 + 16 + 320 - 4 = 339, stored as 0x01, 0x53. It
        // must be taken before the end marker is appended.
        const size_t length = bytes.size() - 4;
        bytes[4] = static_cast<uint8_t>(length >> 8);
        bytes[5] = static_cast<uint8_t>(length);
        bytes.push_back(0xFF);
        bytes.push_back(0xD9);
        return bytes;
    };
    const std::vector<uint8_t> manyCodes = jpeg(0x10, std::vector<uint8_t>(16, 20), 1);  // 320 codes
    std::vector<uint8_t> filled = {0xFF, 0xFF};  // fill bytes before the start are skipped too
    for (uint8_t b : manyCodes) filled.push_back(b);
    // The first two cases have too many codes; the last has a single code, so only its symbol, 32,
    // breaks a rule.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"many-codes.jpg", manyCodes},
        {"filled-many-codes.jpg", filled},
        {"wide-dc.jpg", jpeg(0x00, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 32)},
    };
    for (const auto& c : cases) {
        LogCapture logs;
        EXPECT_EQ(Image::createWithData(c.bytes.data(), c.bytes.size(), c.name), nullptr) << c.name;
        // These streams hold no image data and could not decode anyway, so null alone proves
        // little. The message shows that the table check refused them.
        EXPECT_EQ(logs.countContaining("malformed JPEG Huffman table"), 1u) << c.name;
    }
    // The tables of a good JPEG pass.
    const std::string path = tempPath("tables.jpg");
    ASSERT_TRUE(quadrants()->saveToJPEG(path));
    RefPtr<Image> back(Image::createWithFile(path));
    EXPECT_NE(back, nullptr);
    std::remove(path.c_str());
}

TEST(Image, PicturesAskingForMoreMemoryThanTheirSizeNeedsAreRefused) {
    // A data chunk that claims 2 GiB in a small file, and a 1x1 picture whose
    // compressed data inflates to 16 MB (a blank 2048x2048 picture with its
    // header edited).
    std::vector<uint8_t> longChunk = quadrants()->encodePNG();
    const uint8_t idat[] = {'I', 'D', 'A', 'T'};
    auto at = std::search(longChunk.begin(), longChunk.end(), idat, idat + 4);
    ASSERT_NE(at, longChunk.end());
    const uint8_t claimed[] = {0x7F, 0xFF, 0xFF, 0xF0};
    // A PNG chunk stores its big-endian length in the four bytes before its type. The chunk
    // checksum does not cover the length, so it needs no change.
    std::copy(claimed, claimed + 4, at - 4);
    std::vector<uint8_t> inflating = Image::createBlank(2048, 2048)->encodePNG();
    // Keeps the case meaningful: the file must be small while its pixels take 2048 * 2048 * 4 =
    // 16,777,216 bytes.
    ASSERT_LT(inflating.size(), 1u << 20);
    const uint8_t oneByOne[] = {0, 0, 0, 1, 0, 0, 0, 1};  // width and height in the header
    // Width starts at byte 16, after the 8-byte signature and the header chunk's 4-byte length and
    // 4-byte type.
    std::copy(oneByOne, oneByOne + 8, inflating.begin() + 16);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"long-chunk.png", longChunk}, {"inflating.png", inflating}};
    for (const auto& c : cases) {
        LogCapture logs;
        EXPECT_EQ(Image::createWithData(c.bytes.data(), c.bytes.size(), c.name), nullptr) << c.name;
        EXPECT_EQ(logs.countContaining("more memory than"), 1u) << c.name;
    }
    engine::AutoreleasePool::getInstance()->clear();
}
