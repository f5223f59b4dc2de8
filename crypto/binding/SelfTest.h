#pragma once

namespace vn {

// Known-answer check of every primitive the library uses, with published test vectors. A
// Crypto++ build that answers differently would write fields no other copy can read, so the
// library refuses to start on one.
bool cipherPrimitivesPassSelfTest();

} // namespace vn
