#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace Brickvale::ModelTool {

// Exit codes as the other commands: 0 written, 1 the world or the volume
// cannot be used, 2 the command line is wrong (including a file or world
// that is not there).
struct CaptureOptions {
    std::string DataDir;
    std::string World;
    std::string From;  // "x,y,z"
    std::string To;
    std::string Out;   // ".json": the catalogue's inline model form; else layered text
    std::optional<std::uint32_t> Seed;
};
int RunCapture(const CaptureOptions& options, std::ostream& out, std::ostream& err);

struct ImportOptions {
    std::string File;
    std::string Out;
};
int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Brickvale::ModelTool
