/*
 * Times writing, encoding and loading an encrypted player record, with 0, 20 or 200 placed
 * buildings as the size. PlayedRecord makes the data before the timed loop, while the conversion
 * to or from JSON is timed with the rest. Comparing the save and encode results at one size shows
 * roughly what the file write adds. The two that touch the disk work in a scratch folder that
 * lasts as long as the benchmark function.
 */
#include <benchmark/benchmark.h>

#include "game/state/SaveCipher.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"
#include <cstdlib>
#include <filesystem>

namespace {
using namespace Brickvale;

// A scratch folder for the files the benchmarks write.
struct ScratchFolder {
    ScratchFolder() {
        // mkdtemp replaces the X characters in place, so the path may be taken from the string
        // only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "brickvale-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path Path() const { return path; }
    std::filesystem::path path;
};

// A played-in record: a full stock and `placed` buildings part-way built.
UserData PlayedRecord(int placed) {
    UserData r;
    r.NameUser = "Builder";
    r.Gold = 12345.0f;
    r.Level = 20;
    for (int i = 0; i < 40; ++i) r.ListItemDatas.push_back({i, "Block" + std::to_string(i), 250});
    for (int i = 0; i < 30; ++i) r.ListBuildingUnlocks.push_back({i, 2, 0, 2});
    for (int b = 0; b < placed; ++b) {
        AutoBuildingSaving s;
        s.x = static_cast<float>(b * 20);
        s.z = 7.0f;
        // Ids wrap at 30 to stay within the unlocked buildings 0 to 29 above.
        s.Id = b % 30;
        for (int bit = 0; bit < 400; ++bit) s.BitIndexRemaining.push_back(bit);
        for (int bit = 400; bit < 420; ++bit) s.BitWaiting.push_back(bit);
        r.ListAutoBuildingSavings.push_back(std::move(s));
    }
    // Copied last, once the loops have filled the lists, so both sets of fields hold the same
    // entries.
    r.ItemDatas = r.ListItemDatas;
    r.BuildingUnlocks = r.ListBuildingUnlocks;
    r.AutoBuildingSavings = r.ListAutoBuildingSavings;
    return r;
}

// The whole save: JSON text, AES, temporary file, fsync and rename.
void BM_SavePlayerRecord(benchmark::State& state) {
    ScratchFolder dir;
    const UserData record = PlayedRecord(static_cast<int>(state.range(0)));
    const auto file = SaveSystem::FileIn(dir.Path(), "SaveData");
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::WriteFile(file, Json(record), BuiltInSaveKey()));
    // Needs the file left by the loop; the division drops any part of a KiB, so 2047 bytes show as
    // 1.
    state.SetLabel(std::to_string(std::filesystem::file_size(file) / 1024) + " KiB");
}
BENCHMARK(BM_SavePlayerRecord)->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The save without the disk: what a frame pays before the write.
void BM_EncodePlayerRecord(benchmark::State& state) {
    const UserData record = PlayedRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EncryptSave(Json(record).dump(), BuiltInSaveKey()));
}
BENCHMARK(BM_EncodePlayerRecord)->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_LoadPlayerRecord(benchmark::State& state) {
    ScratchFolder dir;
    const auto file = SaveSystem::FileIn(dir.Path(), "SaveData");
    // Written once before timing starts, with the same key that the loop reads with.
    SaveSystem::WriteFile(file, Json(PlayedRecord(static_cast<int>(state.range(0)))), BuiltInSaveKey());
    for (auto _ : state) {
        auto read = SaveSystem::ReadFile(file, BuiltInSaveKey());
        benchmark::DoNotOptimize(read.Json.get<UserData>());
    }
}
BENCHMARK(BM_LoadPlayerRecord)->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
