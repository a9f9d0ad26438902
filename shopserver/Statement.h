#pragma once
// One prepared SQLite statement. Values reach SQL only through bind(), never through the text of
// the statement, so anything a client sends stays data.

#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace shop {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);  // throws DatabaseError when the SQL is wrong
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite. Texts bind as TEXT, numbers and bools as INTEGER or
    // REAL, data as BLOB, nil and null as NULL, containers as their JSON text.
    Statement& bind(int index, const kit::Value& value);
    Statement& bindAll(std::initializer_list<kit::Value> values);

    bool step();   // true while a row is ready; throws DatabaseError on failure
    bool readOnly() const;  // whether running it leaves the database as it is
    void reset();  // ready to run again, bindings cleared

    int columnCount() const;
    std::string columnName(int index) const;
    kit::Value column(int index) const;  // INTEGER, REAL, TEXT, BLOB or null
    long long columnInteger(int index) const;
    std::string columnText(int index) const;
    kit::Value row() const;  // the current row as a dictionary keyed by column names

private:
    void check(int code) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace shop
