/*
 * Checks building models, renders their icons and writes the generated models to disk. Each
 * command first turns away contradictory options with 2 where it has any, then works through its
 * list and keeps going after a bad model or file, so one run reports as many problems as it can. A
 * flag remembers whether something failed and decides between 0 and 1 at the end. A catalogue that
 * can't be loaded ends a command at once. Results go to out and problems to err.
 */
#include "tools/model/Commands.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/platform/DataFolder.h"
#include "game/state/BuildingFactory.h"
#include "game/state/BuildingModelCheck.h"
#include "game/state/BuildingModelText.h"
#include "game/state/CatalogueFile.h"
#include "game/world/EarthWorld.h"
#include "tools/model/GeneratedModels.h"
#include "tools/model/IconRenderer.h"

namespace Brickvale::ModelTool {
namespace {

namespace fs = std::filesystem;

// The atlas is here only because RegisterVoxelTypes fills one along with the registry; it is
// dropped on return.
KnownVoxelTypes LoadKnownTypes() {
    Voxel::VoxelTypeRegistry registry;
    Engine::BlockTextureAtlas atlas;
    RegisterVoxelTypes(LoadWorldContent(DefaultWorldContentFolder()), registry, atlas);
    return KnownVoxelTypesOf(registry, ItemFactory::Load(ItemFactory::DefaultFile()));
}

std::string SizeText(const ModelDefinition& m) {
    return std::to_string(m.SizeX) + " x " + std::to_string(m.SizeY) + " x " + std::to_string(m.SizeZ);
}

// Prints what is wrong with one model to `err`, or a line of its size to `out`.
bool Report(const std::string& name, const ModelDefinition& model, const KnownVoxelTypes& types, std::ostream& out,
            std::ostream& err) {
    const auto problems = CheckBuildingModel(model, types);
    for (const ModelProblem& p : problems) err << name << ": " << Describe(p, model) << "\n";
    if (problems.empty()) out << name << ": ok, " << model.Bits.size() << " voxels in " << SizeText(model) << "\n";
    return problems.empty();
}

// Gives empty text for a file that can't be opened, so RunGenerate's check sees a missing model as
// different. Binary mode keeps line endings as they are for that comparison.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    // The two sides are equal in just the wrong cases: --all with files (true and true), or
    // neither (false and false).
    if (options.All == !options.Files.empty()) {
        err << "brickvale-model check: give model files or --all, not both or neither\n";
        return 2;
    }
    const KnownVoxelTypes types = LoadKnownTypes();
    bool good = true;
    if (!options.All) {
        for (const std::string& file : options.Files) {
            try {
                // Report stands left of && so that it still runs, and prints, after an earlier
                // model has failed.
                good = Report(file, LoadAnyModelFile(file), types, out, err) && good;
            } catch (const CatalogueError& e) {
                err << e.what() << "\n";
                good = false;
            }
        }
        return good ? 0 : 1;
    }
    const fs::path catalogue = BuildingFactory::DefaultFile();
    BuildingFactory buildings;
    try {
        buildings = BuildingFactory::Load(catalogue);
    } catch (const CatalogueError& e) {
        err << e.what() << "\n";
        return 1;
    }
    std::set<std::string> used;
    for (const BuildingData& b : buildings.BuildingDatas) {
        // A building without a model file is named by the catalogue's file name, its id and its
        // name, so that the message can be traced.
        const std::string name = b.ModelFile.empty() ? catalogue.filename().string() + " [" + std::to_string(b.Id) + "] " + b.Name
                                                     : b.ModelFile;
        // Buildings without a model file add an empty name, which matches no file in the folder.
        used.insert(b.ModelFile);
        good = Report(name, b.ModelDefinition, types, out, err) && good;
    }
    // A model file no building uses is likely a slip of the catalogue.
    const fs::path folder = BuildingModelFolder(catalogue);
    std::error_code ec;
    // An unused file is only mentioned and leaves the exit code alone. If the folder can't be
    // read, the loop is empty.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".txt" && !used.count(file)) err << file << ": no building of the catalogue uses it\n";
    }
    return good ? 0 : 1;
}

int RunIcon(const IconOptions& options, std::ostream& out, std::ostream& err) {
    // The first half rejects --all with a file, or neither; the second wants the output that fits
    // the mode, a folder for --all and a file otherwise.
    if (options.All == !options.File.empty() || (options.All ? options.OutDir.empty() : options.Out.empty())) {
        err << "brickvale-model icon: give FILE -o PNG, or --all --out-dir DIR\n";
        return 2;
    }
    // All models are gathered before the first is drawn, so a catalogue error leaves no
    // half-finished set of pictures.
    std::vector<std::pair<ModelDefinition, fs::path>> jobs;
    try {
        if (options.All) {
            // The loop binds to a member of the temporary factory, which keeps the whole factory
            // alive until the loop ends; the jobs hold their own copies of the models.
            for (const BuildingData& b : BuildingFactory::Load(BuildingFactory::DefaultFile()).BuildingDatas) {
                // A building without an icon name gets one from its id: id 7 gives building_7.png.
                const std::string name = b.Icon.empty() ? "building_" + std::to_string(b.Id) : b.Icon;
                jobs.emplace_back(b.ModelDefinition, fs::path(options.OutDir) / (name + ".png"));
            }
        } else {
            jobs.emplace_back(LoadAnyModelFile(options.File), fs::path(options.Out));
        }
    } catch (const CatalogueError& e) {
        err << e.what() << "\n";
        return 1;
    }
    IconRenderer renderer(options.Size);
    bool good = true;
    for (const auto& [model, png] : jobs) {
        std::string error;
        if (renderer.Render(model, png, error)) {
            out << png.string() << "\n";
        } else {
            err << png.filename().string() << ": " << error << "\n";
            good = false;
        }
    }
    return good ? 0 : 1;
}

int RunGenerate(const GenerateOptions& options, std::ostream& out, std::ostream& err) {
    const fs::path folder = options.OutDir.empty() ? Engine::ContentFolder() / "buildings" : fs::path(options.OutDir);
    bool good = true;
    for (const GeneratedModel& model : AllGeneratedModels()) {
        const std::string text = ToModelText(model.Grid, model.Title);
        const fs::path file = folder / model.File;
        if (options.Check) {
            if (ReadFile(file) != text) {
                err << file.string() << ": differs from what the generator writes; run brickvale-model generate\n";
                good = false;
            }
            continue;
        }
        std::error_code ec;
        // An error here isn't looked at, because the file then fails to open and is reported
        // below.
        fs::create_directories(folder, ec);
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << text;
        // Closing flushes the buffer, so the test after it covers opening, writing and the final
        // flush together.
        stream.close();
        if (!stream) {
            err << file.string() << ": cannot be written\n";
            good = false;
            continue;
        }
        out << file.string() << ": " << model.Grid.Count() << " voxels\n";
    }
    return good ? 0 : 1;
}

}  // namespace Brickvale::ModelTool
