#pragma once

namespace vn {

// A whole number drawn evenly between the two bounds, both included, from the operating
// system's cryptographic source (never a seeded generator). The bounds may come in either order.
long long randomBetween(long long low, long long high);

} // namespace vn
