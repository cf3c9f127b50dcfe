#pragma once

namespace dizur {

class Database;

/// The save journal's file, which all accounts share. A file of an unknown version is refused and left as it is.
Database& saveJournalDatabase();

} // namespace dizur
