/*
 * Defined here, where State is complete, as unique_ptr<State> needs.
 */
#include "crypto/CipherContext.h"

#include "crypto/binding/ContextState.h"

namespace vn {

CipherContext::CipherContext() = default;
CipherContext::~CipherContext() = default;

} // namespace vn
