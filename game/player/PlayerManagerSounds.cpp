/*
 * Plays a step sound that suits the block under a moving player. The voxel below is looked up when
 * the player enters a new cell, its sounds are kept in members, and _playingLandingSound then
 * decides when the next one may start. A timed routine sets that flag again once the clip has had
 * time to end.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerSoundClips.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

namespace {
// A clip that cannot be heard still spaces the steps.
constexpr float kShortestStep = 0.25f;
}  // namespace

void PlayerManager::UpdateFootstepSounds() {
    if (!_audioSource) {
        _audioSource = GetComponent<Engine::AudioSource>();
        if (!_audioSource) _audioSource = &GetGameObject().AddComponent<Engine::AudioSource>();
    }
    if (!_isMoving) {
        // The flag is true when a sound may start, so the first step after standing still is heard
        // at once.
        _playingLandingSound = true;
        _audioSource->Stop();
        return;
    }
    Voxel::VoxelWorld* world = World();
    if (!world) return;

    const glm::vec3 p = CurrentPosition();
    const glm::ivec3 cell = Voxel::FloorToCell(glm::dvec3(p));
    if (OnGround() && (cell != glm::ivec3(lastPosX, lastPosY, lastPosZ) || !VoxelUnder)) {
        lastPosX = cell.x;
        lastPosY = cell.y;
        lastPosZ = cell.z;
        // Samples the middle of the block below: a height of 12.3 gives 12 - 0.5 = 11.5.
        const Voxel::VoxelCell under = world->GetVoxel({p.x, std::floor(p.y) - 0.5, p.z});
        if (static_cast<int>(under.Type) != lastVoxelTypeIndex || !VoxelUnder) {
            lastVoxelTypeIndex = static_cast<int>(under.Type);
            // Over an empty voxel the last block's type and sounds stay in use.
            if (under.HasContent()) {
                const Voxel::VoxelType& type = world->TypeOf(under);
                VoxelUnder = &type;
                if (!type.footfalls.empty()) footfalls = type.footfalls;
                if (!type.jumpSound.empty()) jumpSound = type.jumpSound;
                _landingSound = type.landingSound.empty() ? landSound : type.landingSound;
                _playingLandingSound = true;
            }
        }
    }

    if (OnGround() || IsInWater) CheckDamage(VoxelUnder);

    if (OnGround() && !IsInWater && _playingLandingSound) {
        const Engine::ClipPtr clip = FindSoundClip(Engine::AudioSystem::Find(), _landingSound);
        _audioSource->Clip = clip;
        _audioSource->Play();
        _playingLandingSound = false;
        // A clip of 0.4 seconds waits 0.4; a missing one, or one of 0.1, waits 0.25.
        StartRoutine(AllowLandingSoundAfter(std::max(clip ? clip->Seconds() : 0.0f, kShortestStep)));
    } else if (!OnGround() && IsInWater) {
        _audioSource->Stop();
    }
}

Engine::Routine PlayerManager::AllowLandingSoundAfter(float seconds) {
    co_await Engine::Wait(seconds);
    _playingLandingSound = true;
}

void PlayerManager::PlayWaterSplashSound() {
    // The source is first set by UpdateFootstepSounds; until then a splash is silent.
    if (!_audioSource) return;
    _audioSource->PlayOneShot(FindSoundClip(Engine::AudioSystem::Find(), waterSplashSound.empty() ? "splash" : waterSplashSound));
}

}  // namespace Brickvale
