/*
 * Checks listed particle plists for the keys and element types a reader needs, then compares each
 * one's embedded texture with the picture file it names. The embedded text goes through fromBase64
 * and gunzip in that order, and the bytes that come out must equal the file's bytes exactly. A
 * separate test looks at how long two of the effects run. Missing elements stop a test at once,
 * because later lines read through the pointers.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace {

using assetfiles::dictValue;
using assetfiles::resourcePath;

// Gathers six bits per character and emits a byte as soon as eight are waiting. TWFu gives 19, 22,
// 5 and 46: the waiting bits go 6, 12 (emit 77, 4 left), 10 (emit 97, 2 left), 8 (emit 110, none
// left).
std::vector<std::uint8_t> fromBase64(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '+') {
            v = 62;
        } else if (c == '/') {
            v = 63;
        } else {
            // Line breaks and indentation from the XML, and the = padding, are skipped. Padding
            // needs no handling of its own: TQ== leaves 12 bits, of which 8 become the byte 77 and
            // the last 4 are dropped on return.
            continue;
        }
        // Bits already emitted stay in the upper part of buffer and drift out at the top. At most
        // 12 bits are live here, and the cast to a byte below cuts off the older ones.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    return out;
}

// Appends to out without clearing it, so callers pass an empty vector. Success means the end of
// the stream was reached, which includes zlib's check of the gzip checksum; on failure out may
// hold a partial result.
bool gunzip(const std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    // 15 is the largest window and adding 16 makes zlib accept a gzip wrapper only, so data with a
    // zlib header or none is refused by inflate.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    std::uint8_t chunk[4096];
    int result;
    // Each round offers an empty chunk and keeps what was filled: 10000 unpacked bytes arrive as
    // 4096, 4096 and 1808. Input that is cut short cannot loop for ever, since inflate returns an
    // error other than Z_OK once it makes no progress.
    do {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    } while (result == Z_OK);
    // Frees the inflate state after a failed stream as well as a finished one, so it must stay
    // ahead of the return.
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

// Keys a particle reader of the common layout reads, by the element type their value must have.
const char* const kRealKeys[] = {
    "duration",
    "angle",
    "angleVariance",
    "speed",
    "speedVariance",
    "gravityx",
    "gravityy",
    "particleLifespan",
    "particleLifespanVariance",
    "startParticleSize",
    "startParticleSizeVariance",
    "finishParticleSize",
    "finishParticleSizeVariance",
    "startColorRed",
    "startColorGreen",
    "startColorBlue",
    "startColorAlpha",
    "startColorVarianceRed",
    "startColorVarianceAlpha",
    "finishColorRed",
    "finishColorGreen",
    "finishColorBlue",
    "finishColorAlpha",
    "finishColorVarianceAlpha",
    "sourcePositionVariancex",
    "sourcePositionVariancey",
    "maxRadius",
    "minRadius",
    "rotatePerSecond",
    "radialAcceleration",
    "tangentialAcceleration",
    "rotationStart",
    "rotationEnd",
};
// The loop over these checks only the element type; emitterType and maxParticles have their values
// checked after it.
const char* const kIntegerKeys[] = {"maxParticles", "emitterType", "blendFuncSource",
                                    "blendFuncDestination"};

class ParticleFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ParticleFile, ParsesWithEveryKeyAndATextureItCanFind) {
    std::string path = resourcePath(GetParam());
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = assetfiles::plistRoot(document, path);
    ASSERT_NE(root, nullptr) << path;
    for (const char* key : kRealKeys) {
        const tinyxml2::XMLElement* value = dictValue(root, key);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_STREQ(value->Name(), "real") << key;
        // The element name alone does not show that its text is a number, so the text is parsed
        // too.
        double number = 0;
        EXPECT_EQ(value->QueryDoubleText(&number), tinyxml2::XML_SUCCESS) << key;
    }
    for (const char* key : kIntegerKeys) {
        const tinyxml2::XMLElement* value = dictValue(root, key);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_STREQ(value->Name(), "integer") << key;
    }
    // The fallback of -1 makes unreadable text fail the check below instead of passing as type 0.
    int type = dictValue(root, "emitterType")->IntText(-1);
    EXPECT_TRUE(type == 0 || type == 1);
    // Type 1 takes its reach from maxRadius and type 0 from speed, so only the one in use has to
    // be above zero.
    if (type == 1) {
        EXPECT_GT(dictValue(root, "maxRadius")->DoubleText(), 0);
    } else {
        EXPECT_GT(dictValue(root, "speed")->DoubleText(), 0);
    }
    EXPECT_GT(dictValue(root, "maxParticles")->IntText(), 0);
    EXPECT_GT(dictValue(root, "particleLifespan")->DoubleText(), 0);

    const tinyxml2::XMLElement* name = dictValue(root, "textureFileName");
    ASSERT_NE(name, nullptr);
    // The texture name is relative to the folder of the plist, not to the resource root.
    std::filesystem::path texture = std::filesystem::path(path).parent_path() / name->GetText();
    assetfiles::Picture picture;
    ASSERT_TRUE(assetfiles::loadPicture(texture.string(), picture)) << texture;

    const tinyxml2::XMLElement* inlined = dictValue(root, "textureImageData");
    ASSERT_NE(inlined, nullptr);
    std::vector<std::uint8_t> png, file;
    ASSERT_TRUE(gunzip(fromBase64(inlined->GetText()), png));
    ASSERT_TRUE(assetfiles::readBytes(texture.string(), file));
    // The picture file was decoded above, so equal bytes show that the embedded copy can be
    // decoded as well.
    EXPECT_TRUE(png == file) << "the inline texture differs from " << texture;
}

INSTANTIATE_TEST_SUITE_P(Files, ParticleFile,
                         ::testing::Values("particles/bomb.plist", "particles/bg-stars.plist",
                                           "share/particle/bzbase.plist",
                                           "share/particle/baozhuangbaozha1.plist",
                                           "share/particle/twinkle2.plist",
                                           "share/particle/shanliang.plist",
                                           "share/particle/shengyukuang.plist"));

TEST(ParticleFiles, RemovalBurstEndsByItselfAndMenuStarsRunForever) {
    // Elements belong to their document, so each file has its own and both live until the test
    // ends.
    tinyxml2::XMLDocument bombDocument, starsDocument;
    const tinyxml2::XMLElement* bomb =
        assetfiles::plistRoot(bombDocument, resourcePath("particles/bomb.plist"));
    const tinyxml2::XMLElement* stars =
        assetfiles::plistRoot(starsDocument, resourcePath("particles/bg-stars.plist"));
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(stars, nullptr);
    // The game removes the burst when it has finished, so it must have an end.
    EXPECT_GT(dictValue(bomb, "duration")->DoubleText(), 0);
    EXPECT_LT(dictValue(bomb, "duration")->DoubleText(), 1);
    EXPECT_EQ(dictValue(stars, "duration")->DoubleText(), -1);
    // The stars cover the menu from its centre.
    EXPECT_GE(dictValue(stars, "sourcePositionVariancex")->DoubleText(), 150);
    // A variance reaches both ways from the centre, so 150 and 200 give a field at least 300 wide
    // and 400 high.
    EXPECT_GE(dictValue(stars, "sourcePositionVariancey")->DoubleText(), 200);
}

}  // namespace
