/*
 * Turns a sky file into render settings and lends them to the renderer for the life of a scene.
 * Loading starts from default settings and overwrites what the file names, checking ranges on the
 * way. The component then applies its Sky in Awake and puts default settings back in OnDestroy.
 */
#include "game/world/WorldSky.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "game/world/ContentReader.h"
#include "game/world/WorldContent.h"

namespace Brickvale {
namespace {

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. For example, 0x336699 splits
// into 51, 102 and 153, giving (0.2, 0.4, 0.6).
glm::vec3 Rgb(const ContentNode& node) {
    const std::uint32_t c = node.Color();
    return glm::vec3(static_cast<float>((c >> 16) & 0xffu), static_cast<float>((c >> 8) & 0xffu),
                     static_cast<float>(c & 0xffu)) /
           255.0f;
}

// A list of `N` numbers, each within [min, max] (`outOfRange` says so in words).
template <int N>
glm::vec<N, float> Numbers(const ContentNode& node, double min, double max, const char* outOfRange) {
    const std::vector<ContentNode> items = node.Items();
    // The count is checked before the loop, which indexes N items without looking at the size
    // again.
    if (items.size() != static_cast<std::size_t>(N)) node.Fail("must hold " + std::to_string(N) + " numbers");
    glm::vec<N, float> out(0.0f);
    for (int i = 0; i < N; ++i) {
        const double v = items[static_cast<std::size_t>(i)].Number();
        if (v < min || v > max)
            items[static_cast<std::size_t>(i)].Fail(outOfRange);
        out[i] = static_cast<float>(v);
    }
    return out;
}

void ReadSun(const ContentNode& sun, Engine::SkySettings& sky) {
    if (auto direction = sun.OptionalField("direction")) {
        const glm::vec3 d = Numbers<3>(*direction, -1.0, 1.0, "must lie between -1 and 1");
        // Towards the sun, and above the horizon: a sun below it would never be seen.
        if (d.y <= 0.0f) direction->Fail("must point above the horizon (a positive y)");
        // The positive y checked above also rules out a zero vector, so there is a length to
        // divide by. A direction of (0, 0.5, 0) becomes (0, 1, 0).
        sky.SunDirection = glm::normalize(d);
    }
    if (auto color = sun.OptionalField("color")) sky.SunColor = Rgb(*color);
    sky.SunSize = static_cast<float>(sun.Number("size", 0.001, 0.5, sky.SunSize));
}

void ReadClouds(const ContentNode& node, Engine::CloudLayer& clouds) {
    // The fallback is true and not the current value, unlike the fields below: writing a "clouds"
    // object is enough to turn the layer on.
    clouds.Enabled = node.Bool("enabled", true);
    clouds.Height = static_cast<float>(node.Number("height", -4096.0, 4096.0, clouds.Height));
    clouds.Cover = static_cast<float>(node.Number("cover", 0.0, 1.0, clouds.Cover));
    clouds.Opacity = static_cast<float>(node.Number("opacity", 0.0, 1.0, clouds.Opacity));
    clouds.TileSize = static_cast<float>(node.Number("tileSize", 16.0, 1.0e5, clouds.TileSize));
    if (auto wind = node.OptionalField("wind")) clouds.Wind = Numbers<2>(*wind, -100.0, 100.0, "must lie between -100 and 100");
    clouds.FadeStart = static_cast<float>(node.Number("fadeStart", 0.0, 1.0e5, clouds.FadeStart));
    clouds.FadeEnd = static_cast<float>(node.Number("fadeEnd", 1.0, 1.0e5, clouds.FadeEnd));
    // Compared after both reads, so a fallback value counts too: a file that sets only fadeStart
    // must still keep it below the fadeEnd already in the layer. Equal values are refused.
    if (clouds.FadeEnd <= clouds.FadeStart) node.Fail("fadeEnd", "must lie beyond fadeStart");
    if (auto lit = node.OptionalField("litColor")) clouds.LitColor = Rgb(*lit);
    if (auto shade = node.OptionalField("shadeColor")) clouds.ShadeColor = Rgb(*shade);
}

}  // namespace

std::filesystem::path DefaultWorldSkyFile() { return DefaultWorldContentFolder() / "sky.json"; }

Engine::SkySettings LoadWorldSky(const std::filesystem::path& file) {
    Engine::SkySettings sky;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return sky;
    const std::string name = file.string();
    const nlohmann::json json = ContentNode::ParseFile(file, name);
    const ContentNode root(json, name, "");
    if (auto zenith = root.OptionalField("zenithColor")) sky.ZenithColor = Rgb(*zenith);
    if (auto sun = root.OptionalField("sun")) ReadSun(*sun, sky);
    if (auto clouds = root.OptionalField("clouds")) ReadClouds(*clouds, sky.Clouds);
    return sky;
}

void WorldSky::Awake() {
    if (auto* renderer = GetRuntime().Services().Get<Engine::Renderer>()) {
        renderer->SetSky(Sky);
        renderer->ShowClouds(true);
    }
}

void WorldSky::OnDestroy() {
    if (auto* renderer = GetRuntime().Services().Get<Engine::Renderer>()) {
        renderer->SetSky(Engine::SkySettings{});
        // The cloud switch goes back on whatever it was set to during the scene, so a scene that
        // turned it off does not affect the next.
        renderer->ShowClouds(true);
    }
}

}  // namespace Brickvale
