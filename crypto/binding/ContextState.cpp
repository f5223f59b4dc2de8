/*
 * Destroys the engine before wiping the key and IV it viewed.
 */
#include "crypto/binding/ContextState.h"

#include <sodium.h>

namespace vn {

CipherContext::State::~State() {
    engine.reset();
    sodium_memzero(key.data(), key.size());
    sodium_memzero(iv.data(), iv.size());
}

} // namespace vn
