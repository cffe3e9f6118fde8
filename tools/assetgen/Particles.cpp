/*
 * Produces particle-effect plists together with the spark texture they share. writeParticles draws
 * the spark once, encodes it as PNG and passes it to the recipe of each effect; a recipe fills an
 * Emitter with the values that differ from the defaults, and writeEmitter turns it into a plist.
 * The texture travels twice, gzipped and in Base64 inside the plist and as a spark.png beside it.
 * A failed recipe makes the final result false, but the remaining effects are still attempted.
 */
#include "tools/assetgen/Particles.h"

#include <zlib.h>

#include <set>

#include "engine/base/Log.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Plist.h"

namespace assetgen {

namespace {

// OpenGL blend factors, written into the plist as plain integers. Source alpha with one adds
// light: white at alpha 0.5 over grey 0.6 reaches 1.1 and clips to 1. With one minus source alpha
// it covers instead, giving 0.5 + 0.3 = 0.8.
constexpr int kGlSrcAlpha = 770;
constexpr int kGlOne = 1;
constexpr int kGlOneMinusSrcAlpha = 771;

struct Colour4 {
    double r, g, b, a;
};

// Every key of the layout, with the values a designer would leave alone set to zero.
struct Emitter {
    // backgroundStars and frameGlow keep this -1; the other recipes set a short positive time.
    double duration = -1;
    int emitterType = 0;
    int maxParticles = 50;
    double angle = 90, angleVariance = 0;
    double speed = 0, speedVariance = 0;
    double gravityx = 0, gravityy = 0;
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double particleLifespan = 1, particleLifespanVariance = 0;
    double startParticleSize = 16, startParticleSizeVariance = 0;
    double finishParticleSize = 0, finishParticleSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    Colour4 startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Colour4 finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    int blendFuncSource = kGlSrcAlpha;
    int blendFuncDestination = kGlOne;
};

void setColour(Plist& p, const std::string& prefix, const std::string& suffix, const Colour4& c) {
    p.set(prefix + "Red" + suffix, Plist::real(c.r));
    p.set(prefix + "Green" + suffix, Plist::real(c.g));
    p.set(prefix + "Blue" + suffix, Plist::real(c.b));
    p.set(prefix + "Alpha" + suffix, Plist::real(c.a));
}

bool writeEmitter(OutputTree& out, const std::string& path, const Emitter& e,
                  const std::vector<std::uint8_t>& png) {
    std::string inlineTexture = gzipBase64(png);
    if (inlineTexture.empty()) {
        engine::logError("writeParticles: cannot pack the texture of %s", path.c_str());
        return false;
    }
    // For particles/bg-stars.plist this leaves bg-stars.plist, and the configName below becomes
    // bg-stars. Without a slash, find_last_of returns npos and adding 1 wraps to 0, so the whole
    // path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    Plist p = Plist::dict();
    p.set("configName", Plist::string(name.substr(0, name.find('.'))));
    p.set("duration", Plist::real(e.duration));
    p.set("emitterType", Plist::integer(e.emitterType));
    p.set("maxParticles", Plist::integer(e.maxParticles));
    p.set("angle", Plist::real(e.angle));
    p.set("angleVariance", Plist::real(e.angleVariance));
    p.set("speed", Plist::real(e.speed));
    p.set("speedVariance", Plist::real(e.speedVariance));
    p.set("gravityx", Plist::real(e.gravityx));
    p.set("gravityy", Plist::real(e.gravityy));
    p.set("radialAcceleration", Plist::real(e.radialAcceleration));
    p.set("radialAccelVariance", Plist::real(e.radialAccelVariance));
    p.set("tangentialAcceleration", Plist::real(e.tangentialAcceleration));
    p.set("tangentialAccelVariance", Plist::real(e.tangentialAccelVariance));
    p.set("particleLifespan", Plist::real(e.particleLifespan));
    p.set("particleLifespanVariance", Plist::real(e.particleLifespanVariance));
    p.set("startParticleSize", Plist::real(e.startParticleSize));
    p.set("startParticleSizeVariance", Plist::real(e.startParticleSizeVariance));
    p.set("finishParticleSize", Plist::real(e.finishParticleSize));
    p.set("finishParticleSizeVariance", Plist::real(e.finishParticleSizeVariance));
    p.set("rotationStart", Plist::real(e.rotationStart));
    p.set("rotationStartVariance", Plist::real(e.rotationStartVariance));
    p.set("rotationEnd", Plist::real(e.rotationEnd));
    p.set("rotationEndVariance", Plist::real(e.rotationEndVariance));
    setColour(p, "startColor", "", e.startColor);
    setColour(p, "startColorVariance", "", e.startColorVariance);
    setColour(p, "finishColor", "", e.finishColor);
    setColour(p, "finishColorVariance", "", e.finishColorVariance);
    p.set("sourcePositionx", Plist::real(0));
    p.set("sourcePositiony", Plist::real(0));
    p.set("sourcePositionVariancex", Plist::real(e.sourcePositionVariancex));
    p.set("sourcePositionVariancey", Plist::real(e.sourcePositionVariancey));
    p.set("maxRadius", Plist::real(e.maxRadius));
    p.set("maxRadiusVariance", Plist::real(e.maxRadiusVariance));
    p.set("minRadius", Plist::real(e.minRadius));
    p.set("minRadiusVariance", Plist::real(e.minRadiusVariance));
    p.set("rotatePerSecond", Plist::real(e.rotatePerSecond));
    p.set("rotatePerSecondVariance", Plist::real(e.rotatePerSecondVariance));
    p.set("blendFuncSource", Plist::integer(e.blendFuncSource));
    p.set("blendFuncDestination", Plist::integer(e.blendFuncDestination));
    // Must match the file name that writeParticles puts in each folder. That file and the inline
    // data hold the same PNG.
    p.set("textureFileName", Plist::string("spark.png"));
    p.set("textureImageData", Plist::string(inlineTexture));
    p.set("yCoordFlipped", Plist::integer(1));
    return out.write(path, p.toXml());
}

// A soft round glow with four faint rays, 32 points across.
Canvas drawSpark() {
    Canvas canvas(64, 64);
    Vec c{32, 32};
    // Radius 31 around the centre at 32 keeps a one-pixel border clear, and the last stop has zero
    // alpha, so the glow has faded out before the edge of the square.
    fill(canvas, Shape::circle(c, 31),
         radialGradient(c, 31,
                        {{0, Rgba(1, 1, 1, 1)},
                         {0.25f, Rgba(1, 1, 1, 0.7f)},
                         {0.6f, Rgba(1, 1, 1, 0.18f)},
                         {1, Rgba(1, 1, 1, 0)}}));
    Shape rays = Shape::star(c, 30, 3, 4).offset(0.5f);
    fill(canvas, rays, radialGradient(c, 30, {{0, Rgba(1, 1, 1, 0.9f)}, {1, Rgba(1, 1, 1, 0)}}));
    return canvas;
}

// The burst where a group is removed; the game sets its start and end colour to the gem's.
bool bomb(OutputTree& out, const std::string& path, const std::vector<std::uint8_t>& png) {
    // Two table entries use this recipe; bomb.plist and baozhuangbaozha1.plist differ only in
    // their configName.
    Emitter e;
    e.duration = 0.12;
    e.maxParticles = 40;
    // With the default angle of 90, a variance of 180 either way covers the full circle.
    e.angleVariance = 180;
    e.speed = 150;
    e.speedVariance = 60;
    e.gravityy = -320;
    // Particles live 0.35 to 0.75 s and emission stops after 0.12 s, so the last one is gone by
    // 0.87 s.
    e.particleLifespan = 0.55;
    e.particleLifespanVariance = 0.2;
    e.startParticleSize = 22;
    e.startParticleSizeVariance = 8;
    e.finishParticleSize = 4;
    e.finishParticleSizeVariance = 2;
    e.rotationEnd = 180;
    e.rotationEndVariance = 90;
    e.startColor = {1, 1, 1, 1};
    e.finishColor = {1, 1, 1, 0};
    e.sourcePositionVariancex = 6;
    e.sourcePositionVariancey = 6;
    return writeEmitter(out, path, e, png);
}

// Slow twinkles drifting over the whole menu (placed at its centre, spread over 320 × 480).
bool backgroundStars(OutputTree& out, const std::string& path,
                     const std::vector<std::uint8_t>& png) {
    Emitter e;
    e.maxParticles = 36;
    e.angleVariance = 25;
    e.speed = 12;
    e.speedVariance = 6;
    e.particleLifespan = 3.5;
    e.particleLifespanVariance = 1.2;
    e.startParticleSize = 16;
    e.startParticleSizeVariance = 8;
    e.finishParticleSize = 2;
    e.rotationEnd = 90;
    e.rotationEndVariance = 90;
    e.startColor = {1, 0.95, 0.8, 0.85};
    // The spreads stop at 1: green runs from 0.9 to 1, blue from 0.6 to 1 and alpha from 0.7 to 1.
    e.startColorVariance = {0, 0.05, 0.2, 0.15};
    e.finishColor = {1, 0.8, 0.95, 0};
    // Half the area's extent, as a variance reaches to both sides: 160 gives a width of 320 and
    // 240 a height of 480.
    e.sourcePositionVariancex = 160;
    e.sourcePositionVariancey = 240;
    return writeEmitter(out, path, e, png);
}

// A ring of sparks swirling outwards: radial mode, for every piece a move or a blast removes.
// Kept light, since a chain of blasts plays one for each of dozens of pieces at once.
bool ringBurst(OutputTree& out, const std::string& path, const std::vector<std::uint8_t>& png) {
    Emitter e;
    e.duration = 0.2;
    e.emitterType = 1;
    e.maxParticles = 24;
    e.angleVariance = 180;
    e.particleLifespan = 0.6;
    e.particleLifespanVariance = 0.15;
    e.startParticleSize = 20;
    e.startParticleSizeVariance = 6;
    e.finishParticleSize = 2;
    e.startColor = {1, 0.9, 0.5, 1};
    e.finishColor = {1, 0.4, 0.2, 0};
    e.maxRadius = 70;
    e.maxRadiusVariance = 15;
    e.minRadius = 0;
    e.rotatePerSecond = 120;
    e.rotatePerSecondVariance = 40;
    return writeEmitter(out, path, e, png);
}

// Soft glitter around a star or a button: short-lived, hardly moving.
bool glitter(OutputTree& out, const std::string& path, const std::vector<std::uint8_t>& png) {
    // Serves two entries of the recipe table, so a change here alters twinkle2 and shanliang
    // alike.
    Emitter e;
    e.duration = 0.6;
    e.maxParticles = 24;
    e.angleVariance = 180;
    e.speed = 40;
    e.speedVariance = 20;
    e.particleLifespan = 0.7;
    e.particleLifespanVariance = 0.3;
    e.startParticleSize = 18;
    e.startParticleSizeVariance = 6;
    e.finishParticleSize = 0;
    e.startColor = {1, 1, 0.8, 1};
    e.finishColor = {1, 1, 1, 0};
    e.sourcePositionVariancex = 14;
    e.sourcePositionVariancey = 14;
    return writeEmitter(out, path, e, png);
}

// A glow that stays around a frame for as long as it lives.
bool frameGlow(OutputTree& out, const std::string& path, const std::vector<std::uint8_t>& png) {
    Emitter e;
    e.maxParticles = 30;
    e.angleVariance = 180;
    e.speed = 6;
    e.particleLifespan = 1.2;
    e.particleLifespanVariance = 0.4;
    e.startParticleSize = 14;
    e.startParticleSizeVariance = 4;
    e.finishParticleSize = 4;
    e.startColor = {1, 0.95, 0.6, 0.8};
    e.finishColor = {1, 0.8, 0.3, 0};
    e.sourcePositionVariancex = 30;
    e.sourcePositionVariancey = 30;
    // The one recipe that leaves the additive default: overlapping particles of a lasting glow
    // cover each other instead of summing towards white.
    e.blendFuncDestination = kGlOneMinusSrcAlpha;
    return writeEmitter(out, path, e, png);
}

}  // namespace

// Packs bytes into a gzip stream and spells it in Base64. Even empty input yields a gzip header
// and trailer, so an empty result means zlib failed. Sizes pass through zlib's uInt counters, so
// the input must fit in one.
std::string gzipBase64(const std::vector<std::uint8_t>& bytes) {
    z_stream stream{};
    // 15 window bits plus 16 asks zlib for a gzip wrapper; its header carries no time stamp.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    // deflateBound gives the worst case for this stream's settings, so it needs the initialised
    // stream. With that much room a single deflate call with Z_FINISH can take all the input.
    std::vector<std::uint8_t> packed(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    int result = deflate(&stream, Z_FINISH);
    // Cut to the bytes really produced; otherwise the unused tail would be encoded too. deflateEnd
    // comes before the result test so that both outcomes free zlib's state.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return {};
    }
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < packed.size(); i += 3) {
        // Three bytes become 24 bits, read as four 6-bit digits from the top. The gzip start 1F 8B
        // 08 splits into 7, 56, 44 and 8, which spells H4sI.
        std::uint32_t chunk = static_cast<std::uint32_t>(packed[i]) << 16;
        std::size_t left = packed.size() - i;
        if (left > 1) {
            chunk |= static_cast<std::uint32_t>(packed[i + 1]) << 8;
        }
        if (left > 2) {
            chunk |= packed[i + 2];
        }
        text += kDigits[(chunk >> 18) & 63];
        text += kDigits[(chunk >> 12) & 63];
        // A last group of one byte gives two digits and ==, two bytes give three digits and =; the
        // padding keeps the length a multiple of four.
        text += left > 1 ? kDigits[(chunk >> 6) & 63] : '=';
        text += left > 2 ? kDigits[chunk & 63] : '=';
    }
    return text;
}

const std::vector<ParticleRecipe>& particleRecipes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The path decides both the output folder and the configName.
    static const std::vector<ParticleRecipe> kRecipes = {
        {"particles/bomb.plist", bomb},
        {"particles/bg-stars.plist", backgroundStars},
        {"share/particle/bzbase.plist", ringBurst},
        {"share/particle/baozhuangbaozha1.plist", bomb},
        {"share/particle/twinkle2.plist", glitter},
        {"share/particle/shanliang.plist", glitter},
        {"share/particle/shengyukuang.plist", frameGlow},
    };
    return kRecipes;
}

bool writeParticles(OutputTree& out) {
    std::vector<std::uint8_t> png = drawSpark().encodePng();
    bool ok = !png.empty();
    std::set<std::string> folders;
    for (const ParticleRecipe& recipe : particleRecipes()) {
        // The call stands left of && so that it runs even after an earlier failure.
        ok = recipe.write(out, recipe.path, png) && ok;
        // Keeps the trailing slash. The seven recipes reduce to particles/ and share/particle/, so
        // the texture is written once for each folder.
        folders.insert(recipe.path.substr(0, recipe.path.find_last_of('/') + 1));
    }
    for (const std::string& folder : folders) {
        ok = out.write(folder + "spark.png", png) && ok;
    }
    return ok;
}

}  // namespace assetgen
