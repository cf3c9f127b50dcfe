#pragma once

namespace dizur {

class Database;

/// `dizur_local.db`, which holds everything of a local profile: created or upgraded on first use.
Database& localDatabase();

} // namespace dizur
