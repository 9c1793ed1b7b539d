/*
 * Fits out the player while the scene is being built: a sound manager if the scene lacks one, clip
 * names, an optional wait panel and the character rigs. The rigs come last because they need the
 * texture layers picked just before. The function keeps no state; results go into the player's
 * fields and the returned CharacterRigs.
 */
#include "game/player/PlayerLifeSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIStyle.h"
#include "game/services/SoundManager.h"
#include "game/world/WorldTextures.h"

namespace Brickvale {

CharacterRigs AddPlayerLife(Engine::Scene& scene, PlayerManager& player, Engine::GameObject& head,
                            Engine::GameObject* canvas) {
    if (!scene.FindObjectOfType<SoundManager>(true)) scene.CreateObject("SoundManager").AddComponent<SoundManager>();

    // PlayerManager::Start fills in landSound only when it is empty, so a name set here stays.
    player.landSound = "landing_stone";
    player.waterSplashSound = "water_splash";

    if (canvas) {
        Engine::GameObject& panel = UIStyle::CreateStretched(scene, "WaitPanel", *canvas).GetGameObject();
        UIStyle::AddImage(panel, UIStyle::Colors::Dim);
        UIStyle::CreateLabel(scene, "WaitText", panel, "传送中…", 64.0f, UIStyle::Colors::TextLight, {900.0f, 120.0f})
            .OutlineStyle = Engine::Text::Outline{UIStyle::Colors::Outline, 4.0f};
        // Hidden until needed; the player keeps a plain pointer to it, so the panel has to outlive
        // its use there. Without a canvas _waitPanel is left as it was.
        panel.SetActive(false);
        player._waitPanel = &panel;
    }
    // The characters' and tools' faces join the world's block textures:
    // before those go to the renderer, or after them on the renderer's own.
    RigTextures rigTextures;
    // Once uploaded, the scene's atlas is passed over and the faces go into the renderer's. With
    // neither at hand, rigTextures keeps its default layers and the rigs are still built.
    if (auto* textures = scene.FindObjectOfType<WorldTextures>(true); textures && !textures->Uploaded()) {
        rigTextures = AddRigTextures(textures->Atlas);
    } else if (auto* renderer = scene.GetRuntime().Services().Get<Engine::Renderer>()) {
        rigTextures = AddRigTextures(renderer->BlockAtlas());
    }
    return AddCharacterRigs(scene, player, head, rigTextures);
}

}  // namespace Brickvale
