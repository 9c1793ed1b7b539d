/*
 * Plays the player through a run in a real voxel world: waiting for chunks, water, footsteps,
 * interface sounds, the first landing, autosaves, teleports and origin shifts. Each test makes a
 * temporary folder and then a LifecycleWorld on it, in that order, so the folder is still there
 * when the world is torn down. Most wait until the environment is initialised, lay a floor and run
 * until the player is released, since edits need a world and the body is held until its chunk is
 * ready. Two mesh sinks stand in for the renderer to hold chunks back on purpose.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/services/SoundManager.h"
#include "tests/game/player/LifecycleTestWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

using Testing::LifecycleWorld;
using Testing::LifecycleWorldOptions;

// A stone floor whose top is at y = 0, once the world is up; the body
// waits for its chunk meanwhile.
void PlayOnStoneFloor(LifecycleWorld& game) {
    // The floor goes in before the player is released, so the body has something to land on. A
    // failed ASSERT here leaves only this helper, not the calling test.
    ASSERT_TRUE(game.RunUntil([&] { return game.Environment->initialized(); }));
    // Both corners belong to the box: one layer of 17 by 17 cells, filling y from -1 to 0.
    game.World().VoxelPlaceBox({-8, -1, -8}, {8, -1, 8}, game.Type("Stone"));
    ASSERT_TRUE(game.RunUntilPlaying());
}

// Water cell by cell: a placed water voxel takes its type's level.
void FillWater(LifecycleWorld& game, glm::ivec3 lo, glm::ivec3 hi, const char* type) {
    // Both corners are included. Adding 0.5 aims at the middle of a cell, so rounding can't pick
    // its neighbour.
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x) game.World().VoxelPlace(glm::dvec3(x, y, z) + 0.5, game.Type(type));
}

// An edit re-meshes the chunk; let it land before the body is checked.
void AfterEdit(LifecycleWorld& game) {
    ASSERT_TRUE(game.RunUntilPlaying());
    // One more frame with the player running lets its own checks, such as the water flags, see the
    // edited world.
    game.Frames(1);
}

TEST(PlayerLifecycle, SwimsWhenTheWaterAtTheCameraIsDeeperThanSeven) {
    struct Case {
        const char* water;
        bool swimming;
    };
    for (const Case& c : {Case{"Water 7", false}, Case{"Water 8", true}}) {
        SCOPED_TRACE(c.water);
        // Each case gets a folder of its own, or the second would load the floor and water saved
        // by the first.
        Testing::TempDir folder;
        LifecycleWorld game({.DataFolder = folder.Path()});
        PlayOnStoneFloor(game);
        // Half a second to drop from the spawn height and come to rest, as the camera height below
        // assumes a standing body.
        game.Frames(30);
        ASSERT_TRUE(game.Player->OnGround());
        // The camera, 1.6 above the feet, stands in a water cell of y = 1; its
        // surface line is at 1 + level / 15, below the camera either way.
        const float cameraY = game.Camera->GetTransform().Position().y;
        ASSERT_GT(cameraY, 1.0f + 8.0f / 15.0f);
        ASSERT_LT(cameraY, 2.0f);
        // Only the layer y = 1 is filled. The cell at the feet stays dry, so the result depends on
        // the water at the camera alone.
        FillWater(game, {-2, 1, -2}, {2, 1, 2}, c.water);
        AfterEdit(game);
        EXPECT_EQ(game.Player->IsSwimming, c.swimming);
        // Being underwater takes a surface above the camera; here it is below in both cases, at
        // most 1.533 against 1.6.
        EXPECT_FALSE(game.Player->IsUnderwater);
        EXPECT_EQ(game.Player->IsInWater, c.swimming);
        const int level = c.swimming ? 8 : 7;
        // Level 7 gives 1 + 7/15 = 1.467 and level 8 gives 1.533.
        EXPECT_NEAR(game.Player->_waterLevelTop, 1.0f + static_cast<float>(level) / 15.0f, 1e-5f);
        // The overlay shows while the camera point holds water, in that water's colour.
        EXPECT_TRUE(game.Player->_underWaterMat.Enabled);
        EXPECT_EQ(game.Player->_underWaterMat.DiveColor, game.Type(c.water)->diveColor);
        ASSERT_NE(game.Player->_underwaterPanel, nullptr);
        EXPECT_TRUE(game.Player->_underwaterPanel->ActiveSelf());
        EXPECT_EQ(game.Player->_underwaterPanel->Name(), "UnderwaterPanel");
    }
}

TEST(PlayerLifecycle, UnderFullWaterTheSurfaceIsTheTopWaterCell) {
    Testing::TempDir folder;
    LifecycleWorld game({.DataFolder = folder.Path()});
    PlayOnStoneFloor(game);
    game.Frames(30);
    // Three full cells over the floor and a roof of stone with a pool on it:
    // light plays from the pool's surface.
    FillWater(game, {-3, 0, -3}, {3, 2, 3}, "Water");
    // The roof fills y from 3 to 4 and cuts the water in two. The search for the body's surface
    // has to stop below it, while the one for the light has to go on past it.
    game.World().VoxelPlaceBox({-3, 3, -3}, {3, 3, 3}, game.Type("Stone"));
    FillWater(game, {-3, 4, -3}, {3, 4, 3}, "Water 7");
    AfterEdit(game);
    EXPECT_TRUE(game.Player->IsUnderwater);
    EXPECT_TRUE(game.Player->IsInWater);
    // Swimming and being underwater exclude each other here, though both count as being in water.
    EXPECT_FALSE(game.Player->IsSwimming);
    // The topmost water cell under the roof is y = 2, so the surface is its upper face at 3.
    EXPECT_NEAR(game.Player->_waterLevelTop, 3.0f, 1e-5f);
    // The pool lies in the cell y = 4 at level 7, so its surface is at 4 + 7/15 = 4.467.
    EXPECT_NEAR(game.Player->_underWaterMat.CausticsLevel, 4.0f + 7.0f / 15.0f, 1e-5f);
    EXPECT_FLOAT_EQ(game.Player->_positionWaterSurface, 3.0f);

    // Out of the water the overlay goes.
    game.World().VoxelPlaceBox({-3, 0, -3}, {3, 2, 3}, nullptr);
    AfterEdit(game);
    // The pool on the roof is still there; water above the body that doesn't reach the camera must
    // not count.
    EXPECT_FALSE(game.Player->IsInWater);
    EXPECT_FALSE(game.Player->_underWaterMat.Enabled);
    EXPECT_FALSE(game.Player->_underwaterPanel->ActiveSelf());
}

TEST(PlayerLifecycle, WalkingOntoAnotherGroundChangesTheLandingClip) {
    Testing::TempDir folder;
    LifecycleWorld game({.DataFolder = folder.Path()});
    // PlayOnStoneFloor is not used, because the player has to stand on grass from the start.
    ASSERT_TRUE(game.RunUntil([&] { return game.Environment->initialized(); }));
    // Grass, then sand, then stone (which has no landing clip of its own) along +z.
    game.World().VoxelPlaceBox({-3, -1, -3}, {3, -1, 2}, game.Type("Grass"));
    game.World().VoxelPlaceBox({-3, -1, 3}, {3, -1, 6}, game.Type("Sand"));
    game.World().VoxelPlaceBox({-3, -1, 7}, {3, -1, 12}, game.Type("Stone"));
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Frames(30);

    std::vector<std::string> landings, played;
    // May be null at this point; the loop copes with that, and the check after it makes a missing
    // source a failure.
    auto* source = game.Player->GetComponent<Engine::AudioSource>();
    game.Input->MoveInputAxis = {0.0f, 1.0f};
    // Stops at z = 10, still on the stone, which ends at 13. The limit of 240 frames, 4 seconds,
    // ends the loop if the player gets stuck.
    for (int i = 0; i < 240 && game.Player->GetTransform().Position().z < 10.0f; ++i) {
        game.Frames(1);
        const std::string& landing = game.Player->_landingSound;
        // Adds a name only when it differs from the last one, so many frames on grass give one
        // entry and the order of the grounds remains.
        if (!landing.empty() && (landings.empty() || landings.back() != landing)) landings.push_back(game.Player->_landingSound);
        if (source && source->Clip && (played.empty() || played.back() != source->Clip->Name)) played.push_back(source->Clip->Name);
    }
    EXPECT_GT(game.Player->GetTransform().Position().z, 9.0f);
    // The first two are the names set on the voxel types; the third is what the player uses for a
    // type with none.
    EXPECT_EQ(landings, (std::vector<std::string>{"land_grass", "land_sand", "landing_stone"}));
    // The content's names reach the synthesised surface clips.
    EXPECT_EQ(played, (std::vector<std::string>{"landing_grass", "landing_sand", "landing_stone"}));

    // Standing still stops the steps.
    game.Input->MoveInputAxis = {0.0f, 0.0f};
    game.Frames(60);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsPlaying());
    // The flag stays set while the source is silent, so it can't be read as "a step is sounding
    // now".
    EXPECT_TRUE(game.Player->_playingLandingSound);
}

TEST(PlayerLifecycle, InterfaceSoundsAndMixerLevels) {
    Testing::TempDir folder;
    LifecycleWorld game({.DataFolder = folder.Path()});
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->AudioClips.size(), 5u);
    auto* audio = Engine::AudioSystem::Find();
    ASSERT_NE(audio, nullptr);

    {
        Testing::LogCapture log;
        // Five clips make 0 to 4 the valid ids; 5 is the first one past the end and -1 the first
        // below. Both must be logged and start nothing.
        sound->PlayAudio(5);
        sound->PlayAudio(-1);
        EXPECT_EQ(log.Count("Wrong id audio"), 2u);
        EXPECT_EQ(audio->PlayingCount(), 0u);
    }
    // Clips overlap: a second click does not cut the first.
    sound->PlayAudio(0);
    sound->PlayAudio(0);
    sound->PlayAudio(4);
    EXPECT_EQ(audio->PlayingCount(), 3u);
    // The count is kept per clip: two plays of 0, with the play of 4 left out.
    EXPECT_EQ(sound->PlayCount(0), 2);
    // The music steps back by 16 dB while they play, then returns to its level.
    EXPECT_FLOAT_EQ(audio->EffectiveGroupDecibels("Music"), audio->GroupDecibels("Music") - 16.0f);
    ASSERT_TRUE(game.RunUntil([&] { return audio->PlayingCount() == 0u; }));
    // Gives the mixer an update with no clip playing, after which the music is back at its own
    // level.
    game.Frames(1);
    EXPECT_FLOAT_EQ(audio->EffectiveGroupDecibels("Music"), audio->GroupDecibels("Music"));

    struct Level {
        float value;
        float decibels;
    };
    // The slider maps linearly onto decibels, -80 + 80 * value, so the middle is -40.
    for (const Level& l : {Level{1.0f, 0.0f}, Level{0.0f, -80.0f}, Level{0.5f, -40.0f}}) {
        sound->AdjustMusic(l.value);
        // The block group gets the opposite slider value, which shows that the two are set apart.
        // For 1 the music is at 0 and the blocks at -80; the expected sum is -80 each time.
        sound->AdjustBlock(1.0f - l.value);
        EXPECT_FLOAT_EQ(audio->GroupDecibels("Music"), l.decibels);
        EXPECT_FLOAT_EQ(audio->GroupDecibels("Block"), -80.0f - l.decibels);
    }
}

TEST(PlayerLifecycle, AStartWithoutASaveLandsOnLowDryLand) {
    Testing::TempDir folder;
    // The spawn given here is only where the body is created; with no save to load, the start
    // picks a column of its own.
    LifecycleWorld game({.DataFolder = folder.Path(), .SampleTerrain = true, .Spawn = {0.5f, 90.0f, 0.5f}});
    ASSERT_TRUE(game.RunUntil([&] { return game.Environment->initialized(); }));
    Voxel::VoxelWorld& world = game.World();
    ASSERT_FALSE(world.SavedWorldLoaded());
    const glm::vec3 placed = game.Player->GetTransform().Position();
    // Heights are looked up in world coordinates, which differ from scene positions once the
    // origin has shifted.
    const glm::dvec3 column = world.ToWorld(glm::dvec3(placed));
    const float h = world.GetTerrainHeight(column);
    const int waterLevel = world.Definition().waterLevel;
    EXPECT_GE(h, static_cast<float>(waterLevel + 1)) << "dry land";
    // The pivot is put one unit higher than the character's height above the ground, so the body
    // drops the last bit after its release.
    EXPECT_NEAR(placed.y, h + game.Player->characterHeight + 1.0f, 1e-3f);
    EXPECT_LE(glm::length(glm::vec2(column.x, column.z)), 1000.0f);

    // Lower than most dry land around the origin.
    std::mt19937 rng(99);
    // The corners of this square are about 990 from the origin, so the samples stay within the
    // 1000 allowed for the start.
    std::uniform_real_distribution<double> coordinate(-700.0, 700.0);
    std::vector<float> dry;
    for (int i = 0; i < 200; ++i) {
        const float sample = world.GetTerrainHeight({coordinate(rng), 0.0, coordinate(rng)});
        if (sample >= static_cast<float>(waterLevel + 1)) dry.push_back(sample);
    }
    ASSERT_GT(dry.size(), 20u);
    std::sort(dry.begin(), dry.end());
    // After sorting, the entry a quarter of the way in bounds the lowest quarter: with 100 dry
    // samples it is number 25, counted from 0.
    EXPECT_LE(h, dry[dry.size() / 4]);

    // Released onto the ground, above the water.
    ASSERT_TRUE(game.RunUntil([&] { return game.Player->Enabled() && game.Player->OnGround(); }, 4000));
    // The pivot is 0.9 above the feet.
    const glm::dvec3 feet = world.ToWorld(glm::dvec3(game.Player->GetTransform().Position())) - glm::dvec3(0.0, 0.9, 0.0);
    EXPECT_GE(feet.y, static_cast<double>(waterLevel + 1) - 0.05);
    // Looks 0.1 above the feet, so the cell read is the one the body stands in and not the ground
    // below it.
    EXPECT_EQ(world.GetVoxel(feet + glm::dvec3(0.0, 0.1, 0.0)).WaterLevel(), 0);
}

TEST(PlayerLifecycle, AutosavesOnTheFirstReadyFrameThenEveryMinute) {
    Testing::TempDir folder;
    LifecycleWorld game({.DataFolder = folder.Path()});
    ASSERT_TRUE(game.RunUntil([&] { return game.Environment->initialized(); }));
    game.World().VoxelPlaceBox({-8, -1, -8}, {8, -1, 8}, game.Type("Stone"));
    EXPECT_EQ(game.Player->SaveCount(), 0);
    // The frame the player runs again after its wait is the first save.
    ASSERT_TRUE(game.RunUntil([&] { return game.Player->Enabled(); }));
    // The frame that enables the player doesn't save yet; the player's next own frame does.
    EXPECT_EQ(game.Player->SaveCount(), 0);
    game.Frames(1);
    EXPECT_EQ(game.Player->SaveCount(), 1);
    // Counted from the first save: none at 59 seconds, the second by 61 and the third by 121.
    game.Seconds(59.0f);
    EXPECT_EQ(game.Player->SaveCount(), 1);
    game.Seconds(2.0f);
    EXPECT_EQ(game.Player->SaveCount(), 2);
    game.Seconds(60.0f);
    EXPECT_EQ(game.Player->SaveCount(), 3);

    nlohmann::ordered_json report;
    // Listeners fill in the report, so the save count has to arrive under "game" without the test
    // asking the player.
    game.Runtime().CollectReport.Invoke(report);
    EXPECT_EQ(report["game"]["saves"], 3);
}

TEST(PlayerLifecycle, AKilledRunKeepsTheEditsOfTheLastAutosave) {
    Testing::TempDir folder;
    // Both cells lie on top of the floor but several cells from the player, so neither edit
    // touches the body.
    const glm::ivec3 saved{4, 0, 4}, unsaved{-4, 0, -4};
    {
        LifecycleWorld game({.DataFolder = folder.Path()});
        PlayOnStoneFloor(game);
        // Covers the first autosave, so that the sand placed next can reach the disk only with the
        // second.
        game.Frames(2);
        ASSERT_EQ(game.Player->SaveCount(), 1);
        game.World().VoxelPlace(glm::dvec3(saved) + 0.5, game.Type("Sand"));
        game.Seconds(60.5f);
        ASSERT_EQ(game.Player->SaveCount(), 2);
        game.World().VoxelPlace(glm::dvec3(unsaved) + 0.5, game.Type("Sand"));
        // The edit really was in the world, so its absence later comes from the missing save.
        ASSERT_TRUE(game.World().GetCell(unsaved).HasContent());
        // Gone without quitting: no save beyond the autosaves.
    }
    // Starts on the same folder after the first world is gone, and so reads what that one left
    // behind.
    LifecycleWorld again({.DataFolder = folder.Path()});
    ASSERT_TRUE(again.RunUntilPlaying());
    EXPECT_TRUE(again.World().SavedWorldLoaded());
    EXPECT_EQ(again.World().GetCell(saved).Type, again.Type("Sand")->Index);
    // The floor was laid before the first autosave and is not placed again here.
    EXPECT_TRUE(again.World().IsSolid({0, -1, 0})) << "the floor came back too";
    EXPECT_FALSE(again.World().GetCell(unsaved).HasContent());
}

TEST(PlayerLifecycle, TeleportMovesAtOnceBehindTheWaitPanelForASecond) {
    Testing::TempDir folder;
    LifecycleWorld game({.DataFolder = folder.Path()});
    PlayOnStoneFloor(game);
    game.Frames(10);
    const glm::vec3 target{6.5f, 1.0f, -5.5f};
    // Teleport takes its target from this field, so it has to be set before the call.
    game.Player->_teleportPosition = target;
    game.Player->Teleport();
    // Checked before any frame runs: the move happens inside the call itself.
    EXPECT_EQ(game.Player->GetTransform().Position(), target);
    EXPECT_TRUE(game.WaitPanel->ActiveSelf());
    // 54 frames leave the panel up; 12 more make 1.1 seconds, past the end of the second.
    game.Seconds(0.9f);
    EXPECT_TRUE(game.WaitPanel->ActiveSelf());
    // Compares x and z only, as the body settles from y = 1.0 to its standing height meanwhile.
    EXPECT_LT(glm::distance(glm::vec2(game.Player->GetTransform().Position().x, game.Player->GetTransform().Position().z),
                            glm::vec2(target.x, target.z)),
              0.1f);
    game.Seconds(0.2f);
    EXPECT_FALSE(game.WaitPanel->ActiveSelf());
}

// Takes no mesh, so no chunk is ever rendered.
class RefusingMeshSink : public Voxel::ChunkMeshSink {
public:
    // Returning false tells the world that the mesh was not taken, so the chunk never counts as
    // rendered.
    bool Upload(Voxel::ChunkMesh&&) override { return false; }
    void Remove(const Voxel::ChunkKey&) override {}
};

TEST(PlayerLifecycle, AChunkThatNeverRendersReleasesThePlayerAfterFourSeconds) {
    Testing::TempDir folder;
    // Declared before the world, which holds a pointer to it until it is destroyed.
    RefusingMeshSink sink;
    // Spawned inside the floor: the release frees the body onto it.
    LifecycleWorld game({.DataFolder = folder.Path(), .Spawn = {0.5f, -0.5f, 0.5f}, .MeshSink = &sink});
    ASSERT_TRUE(game.RunUntil([&] { return game.Environment->initialized(); }));
    game.World().VoxelPlaceBox({-8, -1, -8}, {8, -1, 8}, game.Type("Stone"));
    ASSERT_FALSE(game.World().ChunkIsRendered({0.5, -0.5, 0.5}));
    int frames = 0;
    // The limit of 600 frames, 10 seconds, ends the loop if the release never comes.
    while (!game.Player->Enabled() && frames < 600) {
        game.Frames(1);
        ++frames;
    }
    const float waited = static_cast<float>(frames) * LifecycleWorld::kDt;
    // Four seconds are 240 frames; the bounds allow roughly 234 to 258.
    EXPECT_GT(waited, 3.9f);
    EXPECT_LT(waited, 4.3f);
    EXPECT_GE(game.Player->GetTransform().Position().y, 0.0f) << "freed out of the solid cell";
}

// Takes every chunk's first mesh; while busy it refuses the later ones, as
// a GPU with a full upload queue does.
class BusyMeshSink : public Voxel::ChunkMeshSink {
public:
    bool busy = false;
    bool Upload(Voxel::ChunkMesh&& mesh) override {
        // Only a chunk that already has a mesh is refused, so new chunks still appear while the
        // sink is busy.
        if (busy && shown.count(mesh.Key) != 0) return false;
        shown.insert(mesh.Key);
        return true;
    }
    // A removed chunk is forgotten, so its next mesh counts as a first one again.
    void Remove(const Voxel::ChunkKey& key) override { shown.erase(key); }
    std::unordered_set<Voxel::ChunkKey, Voxel::ChunkKeyHash> shown;
};

TEST(PlayerLifecycle, AnEditBesideThePlayerNeverMakesItWaitForTheWorld) {
    Testing::TempDir folder;
    BusyMeshSink sink;
    LifecycleWorld game({.DataFolder = folder.Path(), .MeshSink = &sink});
    PlayOnStoneFloor(game);
    game.Frames(30);
    const glm::vec3 before = game.Player->GetTransform().Position();
    // The new mesh of the player's chunk can't be taken yet; its last one is on screen.
    sink.busy = true;
    game.World().VoxelPlace({2.5, 0.5, 2.5}, game.Type("Stone"));
    game.World().VoxelPlaceBox({-3, 0, 2}, {-2, 1, 3}, game.Type("Stone"));
    // Stays true once set, so a pause of a single frame is caught.
    bool paused = false;
    for (int frame = 0; frame < 60; ++frame) {
        game.Frames(1);
        paused = paused || !game.Player->Enabled() || game.Player->WaitingForChunk();
    }
    // Proves that the mesh really was held back during the 60 frames; otherwise the player would
    // have had nothing to wait for.
    EXPECT_NE(game.World().GetChunkState({2.5, 0.5, 2.5}), Voxel::ChunkState::Rendered) << "the new mesh still waits";
    EXPECT_FALSE(paused);
    EXPECT_NEAR(game.Player->GetTransform().Position().y, before.y, 0.05f);
    sink.busy = false;
    EXPECT_TRUE(game.RunUntil([&] { return game.World().GetChunkState({2.5, 0.5, 2.5}) == Voxel::ChunkState::Rendered; }));
}

TEST(PlayerLifecycle, AnOriginShiftPausesThePlayerForItsDuration) {
    Testing::TempDir folder;
    LifecycleWorld game({.DataFolder = folder.Path()});
    PlayOnStoneFloor(game);
    game.Frames(5);
    // Starts as true, so the false expected below also proves that the listener was called.
    bool enabledDuringShift = true;
    game.World().OnOriginShiftPre.AddListener([&](bool&) { enabledDuringShift = game.Player->Enabled(); });
    ASSERT_TRUE(game.World().ShiftOrigin({32.0, 0.0, 32.0}));
    EXPECT_FALSE(enabledDuringShift);
    // No frame has run since the shift: the player is enabled again before ShiftOrigin returns.
    EXPECT_TRUE(game.Player->Enabled());
    EXPECT_EQ(game.Environment->characterController, game.Player);

    // A body that waits for its chunk keeps waiting through a shift.
    game.Player->WaitForCurrentChunk();
    ASSERT_TRUE(game.World().ShiftOrigin({-32.0, 0.0, -32.0}));
    // The end of a shift must restore the earlier state and not simply enable the player, or the
    // body would be let go before its chunk is ready.
    EXPECT_FALSE(game.Player->Enabled());
    EXPECT_TRUE(game.Player->WaitingForChunk());
    EXPECT_TRUE(game.RunUntilPlaying());
}

TEST(PlayerLifecycle, InstanceIsTheScenesPlayer) {
    Testing::TempDir folder;
    LifecycleWorld game({.DataFolder = folder.Path()});
    // Earlier tests in this process had players of their own; the lookup must give the one alive
    // now.
    EXPECT_EQ(PlayerManager::Instance(), game.Player);
    EXPECT_EQ(game.Environment->characterController, game.Player);
}

}  // namespace
}  // namespace Brickvale
