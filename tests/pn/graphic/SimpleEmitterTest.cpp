/*
 * Runs the shared emitter suite on the library's emitter and particle, with a default count of 8.
 */
#include "pn/graphic/EmitterPairSuite.h"
#include "pn/graphic/SimpleEmitter.h"
#include "pn/graphic/SimpleParticle.h"

namespace emitter_pair {

using LibraryPair =
    ::testing::Types<Pair<PN::Graphic::SimpleEmitter, PN::Graphic::SimpleParticle, 8>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Library, EmitterPair, LibraryPair);

}  // namespace emitter_pair
