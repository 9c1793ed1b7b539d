#pragma once
#include <string>
#include <vector>

#include "tools/model/ModelGrid.h"

namespace Brickvale::ModelTool {

// One model the generator writes: content/buildings/<File>.
struct GeneratedModel {
    std::string File;
    std::string Title;
    ModelGrid Grid;
};

// The front of every building (its door) faces -z: row 0 of each layer.
std::vector<GeneratedModel> SmallModels();      // well, lamp post, tent, swing, ...
std::vector<GeneratedModel> HouseModels();      // the city's houses
std::vector<GeneratedModel> AmusementModels();  // carousel, circus tent, ferris wheel
std::vector<GeneratedModel> LandmarkModels();   // towers, pyramid, temple, castle

std::vector<GeneratedModel> AllGeneratedModels();

}  // namespace Brickvale::ModelTool
