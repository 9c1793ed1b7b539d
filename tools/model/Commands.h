#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Brickvale::ModelTool {

// Exit codes: 0 all well, 1 a model or file is wrong, 2 the command line is.
struct CheckOptions {
    std::vector<std::string> Files;
    bool All = false;
};
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

struct IconOptions {
    std::string File;
    std::string Out;
    bool All = false;
    std::string OutDir;
    int Size = 128;
};
int RunIcon(const IconOptions& options, std::ostream& out, std::ostream& err);

struct GenerateOptions {
    std::string OutDir;  // "" is content/buildings
    bool Check = false;
};
int RunGenerate(const GenerateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Brickvale::ModelTool
