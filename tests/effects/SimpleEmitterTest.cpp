/*
 * Runs the shared emitter pair suite on the global SimpleEmitter and SimpleParticle classes.
 */
#include "effects/SimpleEmitter.h"
#include "effects/SimpleParticle.h"
#include "pn/graphic/EmitterPairSuite.h"

namespace emitter_pair {

using GamePair = ::testing::Types<Pair<::SimpleEmitter, ::SimpleParticle, 1>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Game, EmitterPair, GamePair);

}  // namespace emitter_pair
