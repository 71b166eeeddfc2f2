/*
 * Defines the four shared blend pairs, source factor first, from constexpr factors, so they are
 * set before any dynamic initialiser runs.
 */
#include "engine/scene/ParticleBlendFunc.h"

namespace engine {

const BlendFunc BlendFunc::DISABLE = {blend::ONE, blend::ZERO};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE = {blend::SRC_ALPHA, blend::ONE};

}  // namespace engine
