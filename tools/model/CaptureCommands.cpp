/*
 * Turns a box of a saved world, or the cells of a volume file, into a building model file. Both
 * commands say problems on err, return an exit code and end in WriteModel, which picks the format
 * from the output name. RunCapture checks its arguments first, then copies the store to a scratch
 * folder, opens a world on that copy, reads the box and shuts the world down before writing.
 * RunImport looks up each cell's value among the registered voxel types and leaves out cells
 * without an outline type. In both, a model without voxels is an error and writes no file.
 */
#include "tools/model/CaptureCommands.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/render/BlockTextures.h"
#include "game/building/ModelBox.h"
#include "game/building/VoxUtils.h"
#include "game/state/BuildingModelText.h"
#include "game/state/CatalogueFile.h"
#include "game/world/ContentReader.h"
#include "game/world/EarthWorld.h"
#include "voxel/persistence/WorldStore.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale::ModelTool {
namespace {
namespace fs = std::filesystem;

// Reads exactly three whole numbers parted by commas, such as "10,5,-3". std::from_chars skips no
// blanks and takes no plus sign, so "10, 5,-3" is refused, as are a number too large for int and
// text after the third. The corner is set only on success.
bool ParseCorner(const std::string& text, glm::ivec3& corner) {
    int values[3];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        const auto [next, error] = std::from_chars(p, end, values[i]);
        if (error != std::errc()) return false;
        p = next;
        if (i < 2) {
            if (p == end || *p != ',') return false;
            ++p;
        }
    }
    if (p != end) return false;
    corner = {values[0], values[1], values[2]};
    return true;
}

// Reverses the order of the four bytes, so the lowest byte of the input ends up on top: 0x11223344
// becomes 0x44332211.
std::uint32_t ToRgba(Voxel::Color32 c) {
    return (c & 0xFFu) << 24 | ((c >> 8) & 0xFFu) << 16 | ((c >> 16) & 0xFFu) << 8 | (c >> 24);
}

// Carries the cell index over unchanged, so both model forms must number their cells alike. A bit
// without a definition gets an empty name.
ModelDefinition ToGameModel(const Voxel::ModelDefinition& model) {
    ModelDefinition out;
    out.SizeX = model.sizeX;
    out.SizeY = model.sizeY;
    out.SizeZ = model.sizeZ;
    for (const Voxel::ModelBit& bit : model.bits)
        out.Bits.push_back({bit.voxelIndex, bit.voxelDefinition ? bit.voxelDefinition->Name : "", ToRgba(bit.color)});
    return out;
}

// Writes the model in the form the file name asks for; false (said on err) on failure.
bool WriteModel(const ModelDefinition& model, const std::string& file, const std::string& title, std::ostream& err) {
    std::string text;
    try {
        // The extension is compared exactly, so "hut.JSON" gets the layered text. The title goes
        // into the text form only.
        text = fs::path(file).extension() == ".json" ? ToModelJson(model) : ToModelText(model, title);
    } catch (const CatalogueError& e) {
        err << "brickvale-model: " << e.what() << "\n";
        return false;
    }
    if (!Engine::WriteFileAtomically(file, text)) {
        err << "brickvale-model: " << file << " cannot be written\n";
        return false;
    }
    return true;
}

std::string SizeText(const ModelDefinition& m) {
    return std::to_string(m.SizeX) + " x " + std::to_string(m.SizeY) + " x " + std::to_string(m.SizeZ);
}

// The world names of the stores in a folder, for the message of a wrong name.
std::string StoreNames(const fs::path& folder) {
    std::string names;
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty loop instead of an
    // exception, and the answer is "none".
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".world.db";
        // The strict comparison leaves out a file named just ".world.db", whose world name would
        // be empty; "Home.world.db" gives "Home".
        if (file.size() > suffix.size() && file.ends_with(suffix))
            names += (names.empty() ? "" : ", ") + file.substr(0, file.size() - suffix.size());
    }
    return names.empty() ? "none" : names;
}

// A folder of our own under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        // Two random numbers keep runs at the same time from sharing a folder, since
        // create_directories accepts one that already exists.
        _path = fs::temp_directory_path() / ("brickvale-model-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(_path);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    [[nodiscard]] const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

}  // namespace

int RunCapture(const CaptureOptions& options, std::ostream& out, std::ostream& err) {
    glm::ivec3 from{0}, to{0};
    if (options.DataDir.empty() || options.World.empty() || options.Out.empty()) {
        err << "brickvale-model capture: give --data-dir, --world, --from, --to and -o\n";
        return 2;
    }
    if (!ParseCorner(options.From, from) || !ParseCorner(options.To, to)) {
        err << "brickvale-model capture: --from and --to take whole numbers x,y,z (such as 10,5,-3)\n";
        return 2;
    }
    const ModelBox box = ModelBox::Between(glm::dvec3(from), glm::dvec3(to));
    if (box.Empty()) {
        err << "brickvale-model capture: the box between " << options.From << " and " << options.To
            << " holds no cells; the corners must differ on every axis (the far corner's cells are not part of it)\n";
        return 2;
    }
    if (box.Extent.x > 255 || box.Extent.y > 255 || box.Extent.z > 255) {
        err << "brickvale-model capture: a model measures at most 255 cells along each axis\n";
        return 2;
    }
    const fs::path folder = fs::path(options.DataDir) / "Worlds";
    const fs::path store = Voxel::WorldStore::FileFor(folder, options.World);
    std::error_code ec;
    if (!fs::is_regular_file(store, ec)) {
        err << "brickvale-model capture: no world \"" << options.World << "\" in " << folder.string()
            << " (worlds there: " << StoreNames(folder) << ")\n";
        return 2;
    }

    // Read a copy, so the player's store is never touched, even by a game
    // running at the same time or by the repair of a damaged file.
    ScratchFolder copyFolder;
    // The copy keeps the store's file name, because OpenStore below is given only the folder and
    // has to find the file by the world's name.
    const fs::path copy = copyFolder.Path() / store.filename();
    if (!fs::copy_file(store, copy, ec)) {
        err << "brickvale-model capture: " << store.string() << " cannot be read: " << ec.message() << "\n";
        return 1;
    }
    // SQLite keeps recent commits in the -wal file until they are moved into the main file, so the
    // copy needs it to show the latest blocks. A side file that doesn't exist is skipped.
    for (const char* side : {"-wal", "-shm"}) {
        fs::path source = store;
        source += side;
        fs::path target = copy;
        target += side;
        if (fs::exists(source, ec)) fs::copy_file(source, target, ec);
    }

    std::unique_ptr<Voxel::VoxelWorld> world;
    try {
        EarthWorldOptions worldOptions;
        // The cast keeps the 32 bits, so seeds above 2147483647 turn negative: 4294967295 becomes
        // -1.
        if (options.Seed) worldOptions.Seed = static_cast<std::int32_t>(*options.Seed);
        worldOptions.World.workerThreads = 1;
        world = CreateEarthWorld(LoadWorldContent(DefaultWorldContentFolder()), worldOptions);
    } catch (const ContentError& e) {
        err << "brickvale-model: the world content cannot be read: " << e.what() << "\n";
        return 1;
    }
    // Set before OpenStore, so that the world has the name its copied store goes by.
    world->Definition().Name = options.World;
    if (!world->OpenStore(copyFolder.Path().string())) {
        err << "brickvale-model capture: " << store.string() << " cannot be read"
            << (world->StoreProblem().empty() ? "" : ": " + world->StoreProblem()) << "\n";
        return 1;
    }
    world->Initialize();
    // The conversion reads definitions through the pointers in the captured bits, so it has to
    // happen before Shutdown.
    const ModelDefinition model = ToGameModel(CaptureBox(*world, box));
    world->Shutdown();
    if (model.Bits.empty()) {
        err << "brickvale-model capture: the box holds no block that a building can be made of\n";
        return 1;
    }
    const std::string title = "Captured from world \"" + options.World + "\" at " + options.From;
    if (!WriteModel(model, options.Out, title, err)) return 1;
    out << options.Out << ": " << model.Bits.size() << " voxels in " << SizeText(model) << "\n";
    return 0;
}

int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    if (options.File.empty() || options.Out.empty()) {
        err << "brickvale-model import: give a volume file and -o\n";
        return 2;
    }
    std::ifstream in(options.File, std::ios::binary);
    if (!in) {
        err << "brickvale-model import: " << options.File << " cannot be opened\n";
        return 2;
    }
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const FastVolumeResult read = VoxUtils::LoadFastVolume(bytes);
    if (!read.Volume) {
        err << "brickvale-model import: " << options.File << " is not a usable volume file: " << read.Error << "\n";
        return 1;
    }
    const FastVolume& volume = *read.Volume;

    // A value is the number of a world voxel type; its outline type makes the bit.
    Voxel::VoxelTypeRegistry types;
    Engine::BlockTextureAtlas atlas;
    try {
        RegisterVoxelTypes(LoadWorldContent(DefaultWorldContentFolder()), types, atlas);
    } catch (const ContentError& e) {
        err << "brickvale-model: the world content cannot be read: " << e.what() << "\n";
        return 1;
    }
    // Has to come after the world types are registered and before the loop looks up names ending
    // in " Trans".
    types.AddOutlineTypes();
    ModelDefinition model;
    model.SizeX = volume.SizeX;
    model.SizeY = volume.SizeY;
    model.SizeZ = volume.SizeZ;
    // Counts the left-out cells by value; the ordered map gives one message per value, in rising
    // order.
    std::map<int, int> dropped;
    for (std::size_t i = 0; i < volume.Cells.size(); ++i) {
        const int value = volume.Cells[i];
        if (value == 0) continue;
        // Negative values are turned away before the cast, which might otherwise make them the id
        // of some other type.
        const Voxel::VoxelType* type = value > 0 ? types.TryGet(static_cast<Voxel::VoxelTypeId>(value)) : nullptr;
        // A world type named "Brick" is looked up as "Brick Trans"; if there is no such type, the
        // cell is dropped.
        const Voxel::VoxelType* outline = type ? types.Find(type->Name + " Trans") : nullptr;
        if (!outline) {
            ++dropped[value];
            continue;
        }
        // The cell's position in the volume serves directly as its index in the model, so both
        // must order their cells alike. The volume gives only a type number, so the colour is
        // white with all four channels full.
        model.Bits.push_back({static_cast<int>(i), outline->Name, 0xFFFFFFFFu});
    }
    // Left-out cells are only reported: the import still succeeds as long as one voxel remains.
    for (const auto& [value, count] : dropped)
        err << "brickvale-model import: left out " << count << " cells of value " << value
            << ", which names no block a building can be made of\n";
    if (model.Bits.empty()) {
        err << "brickvale-model import: " << options.File << " holds no block a building can be made of\n";
        return 1;
    }
    if (!WriteModel(model, options.Out, "Imported from " + fs::path(options.File).filename().string(), err)) return 1;
    out << options.Out << ": " << model.Bits.size() << " voxels in " << SizeText(model) << "\n";
    return 0;
}

}  // namespace Brickvale::ModelTool
