/*
 * Asks the processor for AVX2 on the first call and keeps the answer; other builds report false.
 */
#include "engine/base/CpuFeatures.h"

namespace engine {

bool hasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
#else
    return false;
#endif
}

}  // namespace engine
