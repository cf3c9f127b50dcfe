#pragma once

#include "services/api/http_client.h"

namespace dizur {

/// The most of an answer that is held in memory, as it came and unpacked. The largest that a workshop's server gives
/// is the stock list: 100,000 lots with every field filled come to 140 MiB (bench/api), so this leaves room more than
/// three times over. What is larger than this is a file, and is saved as it comes.
constexpr qint64 largestHeldAnswer = qint64(512) << 20;

/// One request and its answer, without redirects: sent once on a connection of the shared pool, or of its own, and its
/// answer read as it comes, within the bounds that its status sets. Abandoning the task abandons both.
Task<HttpAnswer> sendOnce(HttpRequest request);

} // namespace dizur
