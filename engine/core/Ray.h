#pragma once
#include <glm/vec3.hpp>

namespace Engine {

// A half-line from Origin along Direction. Casts normalise Direction, so it
// need not be unit length; At counts distance in lengths of Direction.
template <typename Real>
struct BasicRay {
    glm::vec<3, Real> Origin{Real(0)};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};

    glm::vec<3, Real> At(Real distance) const { return Origin + glm::vec<3, Real>(Direction) * distance; }
};

// Scene space: camera rays and physics casts.
using Ray = BasicRay<float>;
// Double-precision origin, for positions far from the scene origin.
using DRay = BasicRay<double>;

}  // namespace Engine
