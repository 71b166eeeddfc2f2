#pragma once
// What the processor can run beyond the build's baseline, asked once.
namespace engine {

// AVX2 (x86-64 only): the engine's eight-at-a-time kernels need it.
bool hasAvx2();

}  // namespace engine
