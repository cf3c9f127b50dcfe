#pragma once

#include "core/json.h"

/// The tests that the identity validators share. An integer is written without fraction or exponent: 5.0 is none.
namespace dizur::checks {

bool isId(const Json& value);
bool isCount(const Json& value);
bool isDigest(const Json& value);
bool isEpoch(const Json& value);
bool isTextOrNull(const Json& value);
bool hasPrefix(const Json& value, QStringView prefix);

/// A list of ids without repeats.
bool isIdList(const Json& value);

/// An object with these keys and no others.
bool hasExactly(const Json& object, const QStringList& keys);

/// Every key is present in `object`, with the value that it has in `expected`.
bool agreesOn(const Json& object, const Json& expected, const QStringList& keys);

/// A preview's `blockers` are non-empty texts, and it is `eligible` exactly when there are none.
bool hasConsistentBlockers(const Json& preview);

/// `lot` is the preview's lot, with its quantity and place unchanged, and the only lot of its component.
bool isSoleLotOf(const Json& lot, const Json& preview);

} // namespace dizur::checks
