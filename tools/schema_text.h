#pragma once

// The text of db/schema.sql, built into the binary.
extern const char* const kSchemaSql;
