# Turns db/schema.sql into a C++ source holding it as a string, so that the
# tool and the tests carry the schema they were built with.
file(READ "${INPUT}" SQL)
set(DELIM "VESMORA_SCHEMA")
file(WRITE "${OUTPUT}" "// Generated from db/schema.sql; do not edit.\n#include \"schema_text.h\"\nconst char* const kSchemaSql = R\"${DELIM}(${SQL})${DELIM}\";\n")
