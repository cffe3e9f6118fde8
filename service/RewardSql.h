#pragma once

// The statements both back ends run, word for word. Values are always bound: SQLite reads
// "$1" as a parameter named "$1", bound by its position like PostgreSQL's.
namespace reward::sql {

inline constexpr const char* kCreateCodes =
    "CREATE TABLE IF NOT EXISTS invite_codes ("
    " code TEXT PRIMARY KEY,"
    " app TEXT NOT NULL,"
    " created_at BIGINT NOT NULL,"
    " redeemed INTEGER NOT NULL DEFAULT 0 CHECK (redeemed >= 0))";

inline constexpr const char* kCreateRedemptions =
    "CREATE TABLE IF NOT EXISTS redemptions ("
    " code TEXT NOT NULL REFERENCES invite_codes (code),"
    " redeemed_at BIGINT NOT NULL)";

inline constexpr const char* kInsertCode =
    "INSERT INTO invite_codes (code, app, created_at) VALUES ($1, $2, $3)"
    " ON CONFLICT (code) DO NOTHING";

// The cap sits in the condition, so two processes racing for the last redemption cannot both
// pass it: the row is locked by the first update and re-checked by the second.
inline constexpr const char* kCountRedemption =
    "UPDATE invite_codes SET redeemed = redeemed + 1"
    " WHERE code = $1 AND app = $2 AND redeemed < $3";

inline constexpr const char* kLogRedemption =
    "INSERT INTO redemptions (code, redeemed_at) VALUES ($1, $2)";

}  // namespace reward::sql
