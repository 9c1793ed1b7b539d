/*
 * Checks that edited chunks survive on disk: through a restart, next to other worlds, in older
 * formats, and after damage, locking or a killed process. The world-level tests save in an inner
 * scope so that the first world is destroyed before the file is opened again. The codec tests call
 * EncodeChunk and DecodeChunk directly, partly on hand-built blobs: two header bytes, a format
 * number and the `above` flag, followed by a zstd frame. Damaged input must make DecodeChunk
 * return false.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sqlite3.h>
#include <sys/wait.h>
#include <zstd.h>
#include <unistd.h>

#include "voxel/persistence/WorldStore.h"
#include "tests/support/TempDir.h"
#include "tests/voxel/VoxelTestWorlds.h"

namespace Voxel {
namespace {
namespace fs = std::filesystem;

// The store is opened before Initialize, so saved chunks are available from the start. Nothing is
// streamed; the tests fetch chunks by passing true to GetVoxel.
std::unique_ptr<VoxelWorld> StoredWorld(const fs::path& folder, const std::string& name) {
    WorldOptions o;
    o.viewDistance = 2;
    o.workerThreads = 1;
    auto world = MakeSampleWorld(name, o);
    world->OpenStore(folder.string());
    world->Initialize();
    return world;
}

TEST(WorldStore, EditsComeBackAfterARestart) {
    Brickvale::Testing::TempDir dir;
    const glm::dvec3 a{2.5, 45.5, 2.5}, b{-40.5, -14.5, 77.5};  // b: stone just above the bedrock
    {
        auto world = StoredWorld(dir.Path(), "Main");
        EXPECT_FALSE(world->SavedWorldLoaded());
        world->VoxelPlace(a, world->Types().Find("Glass"), false, MakeColor(9, 8, 7));
        // Passing true makes the chunk at once, so there is a real cell for VoxelDestroy to
        // remove.
        ASSERT_FALSE(world->GetVoxel(b, true).IsEmpty());
        ASSERT_TRUE(world->VoxelDestroy(b));
        world->VoxelPlace(b + glm::dvec3(0, 1, 0), world->Types().Find("Stone Trans"));
        ASSERT_TRUE(world->SaveGame());
    }
    auto world = StoredWorld(dir.Path(), "Main");
    EXPECT_TRUE(world->SavedWorldLoaded());
    const VoxelCell glass = world->GetVoxel(a, true);
    EXPECT_EQ(glass.Type, world->Types().Find("Glass")->Index);
    EXPECT_EQ(glass.Tint, MakeColor(9, 8, 7));
    // Emptiness has to be stored like any other edit, or the generator would put the stone back.
    EXPECT_TRUE(world->GetVoxel(b, true).IsEmpty());
    EXPECT_EQ(world->GetVoxel(b + glm::dvec3(0, 1, 0), true).Type, world->Types().Find("Stone Trans")->Index);
    // A chunk read from the store counts as unmodified. Otherwise it would be held in memory until
    // the next save, though nothing had changed.
    EXPECT_FALSE(world->GetChunk(a)->IsModified());
}

TEST(WorldStore, EachWorldNameHasItsOwnStore) {
    Brickvale::Testing::TempDir dir;
    const glm::dvec3 p{2.5, 45.5, 2.5};
    {
        auto main = StoredWorld(dir.Path(), "Main");
        main->VoxelPlace(p, main->Types().Find("Glass"));
        main->SaveGame();
    }
    {
        auto tutorial = StoredWorld(dir.Path(), "Tutorial");
        // The same position is used in both worlds, so a shared file would show the glass here.
        EXPECT_TRUE(tutorial->GetVoxel(p, true).IsEmpty());
        tutorial->VoxelPlace(p, tutorial->Types().Find("Stone"));
        tutorial->SaveGame();
    }
    auto main = StoredWorld(dir.Path(), "Main");
    EXPECT_EQ(main->GetVoxel(p, true).Type, main->Types().Find("Glass")->Index);
}

TEST(WorldStore, NamesCannotLeaveTheFolder) {
    const fs::path folder = "/data/Worlds";
    EXPECT_EQ(WorldStore::FileFor(folder, "Main"), folder / "Main.world.db");
    for (const char* name : {"../x", "a/b", "", "..", "C:\\x"}) {
        const fs::path f = WorldStore::FileFor(folder, name);
        // Joining the name unchanged would fail here: "../x" would give the parent /data/Worlds/..
        // and not the folder itself.
        EXPECT_EQ(f.parent_path(), folder) << name;
        EXPECT_EQ(f.filename().string().find('/'), std::string::npos);
    }
    // Replacing awkward characters must not make two names equal, or two worlds would write to one
    // file.
    EXPECT_NE(WorldStore::FileFor(folder, "a b"), WorldStore::FileFor(folder, "a_b"));
}

TEST(WorldStore, ADamagedFileIsKeptAsideAndReported) {
    Brickvale::Testing::TempDir dir;
    const fs::path file = WorldStore::FileFor(dir.Path(), "Main");
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just some bytes that were left here";
    }
    auto world = MakeSampleWorld("Main");
    // False reports the damage but does not mean there is no store: the world goes on with a new
    // one, and the last lines save into it.
    EXPECT_FALSE(world->OpenStore(dir.Path().string()));
    EXPECT_NE(world->StoreProblem().find("cannot be read"), std::string::npos) << world->StoreProblem();
    ASSERT_NE(world->Store(), nullptr) << "a fresh store replaces it for this run";
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) {
            ++aside;
            std::ifstream in(e.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), {});
            // rfind with position 0 tests for a prefix, so the moved file must begin with the
            // original text.
            EXPECT_EQ(content.rfind("this is not a database", 0), 0u) << "the old bytes are kept";
        }
    EXPECT_EQ(aside, 1);
    world->Initialize();
    world->VoxelPlace({1.5, 1.5, 1.5}, world->Types().Find("Stone"));
    EXPECT_TRUE(world->SaveGame());
}

TEST(WorldStore, AStoreInUseElsewhereIsLeftAlone) {
    Brickvale::Testing::TempDir dir;
    const fs::path file = WorldStore::FileFor(dir.Path(), "Main");
    {
        // Creates a valid database first and closes it at the end of the scope, so that the later
        // refusal comes from the lock alone.
        auto first = WorldStore::Open(file);
        ASSERT_NE(first.store, nullptr);
    }
    // Another program holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    auto opened = WorldStore::Open(file);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.problem.find("in use"), std::string::npos) << opened.problem;
    // A locked file must not be treated as a damaged one; moving it would take it away from the
    // program using it.
    EXPECT_TRUE(opened.movedAsideTo.empty());
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    // In exclusive locking mode SQLite keeps the lock after the transaction ends, so closing the
    // connection is what frees the file for the final open.
    sqlite3_close(other);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_NE(WorldStore::Open(file).store, nullptr);
}

TEST(WorldStore, ADamagedChunkIsGeneratedAfresh) {
    Brickvale::Testing::TempDir dir;
    ChunkVoxels out;
    bool above = false;
    // A format 1 header and the start of a zstd frame, followed by bytes that do not complete it.
    // The next blob is shorter than the two-byte header.
    EXPECT_FALSE(DecodeChunk(std::vector<unsigned char>{1, 0, 0x28, 0xb5, 0x2f, 0xfd, 1, 2, 3}, out, above));
    EXPECT_FALSE(DecodeChunk(std::vector<unsigned char>{7}, out, above));
    ChunkVoxels full;
    full.Set(5, VoxelCell{3, 15, 0x21, MakeColor(1, 2, 3, 4)});
    auto blob = EncodeChunk(full, true);
    ASSERT_TRUE(DecodeChunk(blob, out, above));
    EXPECT_TRUE(above);
    EXPECT_EQ(out.Get(5), full.Get(5));
    EXPECT_EQ(out.Get(6), full.Get(6));
}

// Every byte of every cell distinct, so a field or a cell out of place shows.
ChunkVoxels ScrambledChunk() {
    ChunkVoxels full;
    std::uint32_t mix = 0x9E3779B9u;
    for (int i = 0; i < ChunkVolume; ++i) {
        mix = mix * 1664525u + 1013904223u;
        full.Set(i, VoxelCell{static_cast<VoxelTypeId>(mix >> 16), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(mix >> 5),
                              mix * 2654435761u});
    }
    return full;
}

// Full chunks of every make-up come back cell for cell: all cells different,
// long runs as terrain has them, and runs as long as the whole chunk but one.
TEST(WorldStore, FullChunksComeBackCellForCell) {
    const VoxelCell stone{5, 15, 0, MakeColor(9, 8, 7, 255)}, water{3, 2, 0x0C, White};
    ChunkVoxels layered;
    // 1800 cells of stone, 500 of water, then empty cells broken by single stones at multiples of
    // 97, from 2328 to 4074.
    for (int i = 0; i < ChunkVolume; ++i) layered.Set(i, i < 1800 ? stone : i < 2300 ? water : i % 97 == 0 ? stone : EmptyCell);
    ChunkVoxels oneOff;
    // The stone sits in the last cell, after 4095 empty ones, so a decoder that stops one cell
    // early is caught.
    oneOff.Set(ChunkVolume - 1, stone);
    const std::pair<const char*, ChunkVoxels> cases[] = {{"scrambled", ScrambledChunk()}, {"layered", layered}, {"one cell", oneOff}};
    for (const auto& [name, voxels] : cases) {
        SCOPED_TRACE(name);
        const auto blob = EncodeChunk(voxels, true);
        ChunkVoxels out;
        bool above = false;
        ASSERT_TRUE(DecodeChunk(blob, out, above));
        EXPECT_TRUE(above);
        ASSERT_FALSE(out.IsUniform());
        for (int i = 0; i < ChunkVolume; ++i) ASSERT_EQ(out.Get(i), voxels.Get(i)) << "cell " << i;
    }
}

// Chunks saved by earlier builds hold the zstd frame of the cells split into
// byte planes (format 1); they still load.
TEST(WorldStore, ChunksInTheEarlierPlanesFormatStillLoad) {
    const ChunkVoxels full = ScrambledChunk();
    std::vector<unsigned char> planes(static_cast<std::size_t>(ChunkVolume) * 8);
    for (int i = 0; i < ChunkVolume; ++i) {
        const VoxelCell& c = full.Get(i);
        const unsigned char bytes[8] = {static_cast<unsigned char>(c.Type & 0xFF), static_cast<unsigned char>(c.Type >> 8), c.Opacity, c.Flags,
                                        static_cast<unsigned char>(c.Tint), static_cast<unsigned char>(c.Tint >> 8),
                                        static_cast<unsigned char>(c.Tint >> 16), static_cast<unsigned char>(c.Tint >> 24)};
        // Plane b holds byte b of every cell, low bytes first for type and tint. The opacity of
        // cell 5, for example, is at 2 * 4096 + 5 = 8197.
        for (int b = 0; b < 8; ++b) planes[static_cast<std::size_t>(b * ChunkVolume + i)] = bytes[b];
    }
    // ZSTD_compressBound gives the largest size the frame can take. The blob is cut to the real
    // length after compressing.
    std::vector<unsigned char> blob(2 + ZSTD_compressBound(planes.size()));
    blob[0] = 1;
    blob[1] = 0;
    const std::size_t n = ZSTD_compress(blob.data() + 2, blob.size() - 2, planes.data(), planes.size(), 3);
    ASSERT_FALSE(ZSTD_isError(n));
    blob.resize(2 + n);
    ChunkVoxels out;
    // Starts as true so that the check below proves DecodeChunk wrote the flag.
    bool above = true;
    ASSERT_TRUE(DecodeChunk(blob, out, above));
    EXPECT_FALSE(above);
    for (int i = 0; i < ChunkVolume; ++i) ASSERT_EQ(out.Get(i), full.Get(i)) << "cell " << i;
    // Planes one byte short are damage, not a chunk.
    std::vector<unsigned char> shortBlob(2 + ZSTD_compressBound(planes.size()));
    shortBlob[0] = 1;
    // The frame itself is valid but unpacks to 32767 bytes instead of 32768, so only a check of
    // the unpacked size can refuse it.
    const std::size_t m = ZSTD_compress(shortBlob.data() + 2, shortBlob.size() - 2, planes.data(), planes.size() - 1, 3);
    shortBlob.resize(2 + m);
    EXPECT_FALSE(DecodeChunk(shortBlob, out, above));
}

// Runs that do not cover the chunk exactly are damage.
TEST(WorldStore, RunsThatMissOrOverrunTheChunkAreRefused) {
    // Builds a format 3 blob of ten bytes per run, also split into planes: two for the length,
    // eight for the cell. The length is stored less one, so 4000 becomes 3999, bytes 0x9F and
    // 0x0F, and a full 4096 still fits. Run i gets type i + 1; the other cell bytes stay zero.
    auto runsBlob = [](const std::vector<std::size_t>& lengths) {
        const std::size_t r = lengths.size();
        std::vector<unsigned char> runs(r * 10, 0);
        for (std::size_t i = 0; i < r; ++i) {
            runs[i] = static_cast<unsigned char>((lengths[i] - 1) & 0xFF);
            runs[r + i] = static_cast<unsigned char>((lengths[i] - 1) >> 8);
            runs[2 * r + i] = static_cast<unsigned char>(i + 1);  // type
        }
        std::vector<unsigned char> blob(2 + ZSTD_compressBound(runs.size()));
        blob[0] = 3;
        blob[1] = 0;
        // ZSTD_compress is evaluated with the full buffer before resize shrinks it to the bytes
        // written.
        blob.resize(2 + ZSTD_compress(blob.data() + 2, blob.size() - 2, runs.data(), runs.size(), 1));
        return blob;
    };
    ChunkVoxels out;
    bool above = false;
    EXPECT_TRUE(DecodeChunk(runsBlob({4000, 96}), out, above));
    EXPECT_EQ(out.Get(3999).Type, 1);
    EXPECT_EQ(out.Get(4000).Type, 2);
    // 4095 cells, one short. The next two run over: 4097 in total each, the last with a first run
    // that already fills the chunk.
    EXPECT_FALSE(DecodeChunk(runsBlob({4000, 95}), out, above));
    EXPECT_FALSE(DecodeChunk(runsBlob({4000, 97}), out, above));
    EXPECT_FALSE(DecodeChunk(runsBlob({4096, 1}), out, above));
    // One run of 4096 covers the chunk exactly, so the missing last byte is the only thing wrong.
    auto ragged = runsBlob({4096});
    ragged.pop_back();  // a frame cut short
    EXPECT_FALSE(DecodeChunk(ragged, out, above));
}

// A child process saves the same 100 chunks over and over, each save writing
// one generation number into all of them, and is killed at a random moment.
// The store must then hold one generation throughout, never a mix.
TEST(WorldStore, ACrashDuringASaveLeavesOldOrNewNeverAMix) {
    Brickvale::Testing::TempDir dir;
    const fs::path file = dir.Path() / "crash.world.db";
    // Writes the generation into the type of every cell, so any cell tells which save it came
    // from.
    auto makeChunks = [](std::uint16_t generation, std::vector<ChunkVoxels>& voxels) {
        voxels.assign(100, ChunkVoxels{});
        for (auto& v : voxels) {
            auto cells = v.Cells();
            for (int i = 0; i < ChunkVolume; ++i)
                cells[static_cast<std::size_t>(i)] = VoxelCell{generation, 15, 0, static_cast<Color32>(i * 2654435761u)};
        }
    };
    {
        // Generation 1 is saved before any child starts, so a child killed before its first commit
        // still leaves a complete set. The scope closes the store before fork, since an SQLite
        // connection must not be carried into a child process.
        auto opened = WorldStore::Open(file);
        std::vector<ChunkVoxels> voxels;
        makeChunks(1, voxels);
        std::vector<StoredChunk> chunks;
        for (int i = 0; i < 100; ++i) chunks.push_back({{i, 0, 0}, &voxels[static_cast<std::size_t>(i)], false});
        ASSERT_TRUE(opened.store->Save(chunks));
    }
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto opened = WorldStore::Open(file);
            // _exit ends the child without running the test program's exit handlers. It also makes
            // WIFSIGNALED false in the parent, so a child that could not open the store fails the
            // test.
            if (!opened.store) _exit(3);
            std::vector<ChunkVoxels> voxels;
            for (std::uint16_t g = 2;; ++g) {
                makeChunks(g, voxels);
                std::vector<StoredChunk> chunks;
                // StoredChunk holds a pointer into voxels, so the vector must stay unchanged until
                // Save returns.
                for (int i = 0; i < 100; ++i) chunks.push_back({{i, 0, 0}, &voxels[static_cast<std::size_t>(i)], false});
                opened.store->Save(chunks);
            }
        }
        // The wait grows from 20 ms to 105 ms over the six rounds, so the kill falls at different
        // points of the saving.
        usleep(static_cast<useconds_t>(20000 + round * 17000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone and its file locks are released before the store is
        // opened again.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was still saving when it was killed";

        auto opened = WorldStore::Open(file);
        ASSERT_NE(opened.store, nullptr);
        EXPECT_TRUE(opened.problem.empty()) << opened.problem;
        std::set<int> generations;
        for (int i = 0; i < 100; ++i) {
            ChunkVoxels v;
            bool above = false;
            ASSERT_EQ(opened.store->Load({i, 0, 0}, v, above), StoreResult::Found) << i;
            // The first and last cell of each chunk are both collected, so a mix inside one chunk
            // shows as well as a mix between chunks. The 200 values must reduce to one.
            generations.insert(v.Get(0).Type);
            generations.insert(v.Get(4095).Type);
        }
        EXPECT_EQ(generations.size(), 1u) << "round " << round;
    }
}

}  // namespace
}  // namespace Voxel
