#pragma once

namespace Brickvale {

// Two doubles as one value. GCC and Clang run its arithmetic on SSE2, NEON or
// WebAssembly SIMD registers, and on plain scalar code where there are none;
// each lane rounds exactly as the same operation on a lone double.
using Lane2 = double __attribute__((vector_size(16)));

// Four floats as one value, the same way.
using Lane4f = float __attribute__((vector_size(16)));

// What comparing two Lane4f gives: -1 in each lane where it holds, else 0.
using Lane4i = int __attribute__((vector_size(16)));

}  // namespace Brickvale
