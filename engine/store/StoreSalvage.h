#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "engine/store/StoreEntry.h"

namespace engine {

// Every entry that can still be read from a damaged store whose tables have our shape: the rows
// of the table from either end up to the first unreadable page, and each row the key index still
// leads to. Rows the game cannot have written are left out. Never fails; may answer nothing.
std::map<std::string, StoreEntry> salvageEntries(sqlite3* database);

}  // namespace engine
