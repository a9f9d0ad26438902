/*
 * Wraps one sqlite3_stmt. The constructor prepares it, bind and bindAll fill its parameters, step
 * runs it one row at a time while column, columnText and row read the current row, and reset
 * readies it for another run. Each failing SQLite call becomes a DatabaseError carrying the
 * connection's message, and the object owns and finalizes its handle.
 */
#include "shopserver/Statement.h"

#include <sqlite3.h>

#include <utility>

#include "kit/foundation/Json.h"
#include "shopserver/DatabaseError.h"

namespace shop {

Statement::Statement(sqlite3* db, std::string_view sql) : _db(db) {
    // Passing the length lets a string_view without a terminating null be prepared; with a null
    // tail pointer, only the first statement in the text is compiled.
    int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr);
    if (code != SQLITE_OK) {
        throw DatabaseError(std::string("cannot prepare statement: ") + sqlite3_errmsg(db));
    }
}

Statement::~Statement() { sqlite3_finalize(_statement); }

// The source is left with null handles, and finalizing null is a no-op in SQLite, so the source's
// destructor releases nothing.
Statement::Statement(Statement&& other) noexcept
    : _db(std::exchange(other._db, nullptr)), _statement(std::exchange(other._statement, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The handle held so far is finalized before taking over the other's, so it does not leak.
        sqlite3_finalize(_statement);
        _db = std::exchange(other._db, nullptr);
        _statement = std::exchange(other._statement, nullptr);
    }
    return *this;
}

Statement& Statement::bind(int index, const kit::Value& value) {
    using Type = kit::Value::Type;
    switch (value.type()) {
    case Type::Nil:
    case Type::Null:
        check(sqlite3_bind_null(_statement, index));
        break;
    case Type::Bool:
    case Type::Integer:
        check(sqlite3_bind_int64(_statement, index, value.integerValue()));
        break;
    case Type::Double:
        check(sqlite3_bind_double(_statement, index, value.doubleValue()));
        break;
    case Type::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which the JSON case below needs
        // because its string ends with its block.
        check(sqlite3_bind_text(_statement, index, value.text().data(),
                                static_cast<int>(value.text().size()), SQLITE_TRANSIENT));
        break;
    case Type::Data:
        check(sqlite3_bind_blob(_statement, index, value.data().data(),
                                static_cast<int>(value.data().size()), SQLITE_TRANSIENT));
        break;
    case Type::Array:
    case Type::Dictionary:
    case Type::Object: {
        std::string json = kit::Json::encode(value);
        check(sqlite3_bind_text(_statement, index, json.data(), static_cast<int>(json.size()),
                                SQLITE_TRANSIENT));
        break;
    }
    }
    return *this;
}

Statement& Statement::bindAll(std::initializer_list<kit::Value> values) {
    int index = 1;
    // Values bind in order to parameters 1, 2, 3 and so on; a value beyond the statement's
    // parameter count fails in sqlite3_bind_* and check throws.
    for (const kit::Value& value : values) bind(index++, value);
    return *this;
}

bool Statement::step() {
    int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // Any other code, such as a busy database or a broken constraint, throws with the connection's
    // last message.
    throw DatabaseError(std::string("statement failed: ") + sqlite3_errmsg(_db));
}

bool Statement::readOnly() const { return sqlite3_stmt_readonly(_statement) != 0; }

void Statement::reset() {
    sqlite3_reset(_statement);
    // Cleared parameters read as NULL on the next run unless they are bound again.
    sqlite3_clear_bindings(_statement);
}

int Statement::columnCount() const { return sqlite3_column_count(_statement); }

std::string Statement::columnName(int index) const {
    const char* name = sqlite3_column_name(_statement, index);
    return name ? name : "";
}

kit::Value Statement::column(int index) const {
    switch (sqlite3_column_type(_statement, index)) {
    case SQLITE_INTEGER:
        return kit::Value(static_cast<long long>(sqlite3_column_int64(_statement, index)));
    case SQLITE_FLOAT:
        return kit::Value(sqlite3_column_double(_statement, index));
    case SQLITE_TEXT:
        return kit::Value(columnText(index));
    case SQLITE_BLOB: {
        auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(_statement, index));
        int size = sqlite3_column_bytes(_statement, index);
        return kit::Value(kit::Bytes(bytes, bytes + size));
    }
    default:
        return kit::Value::null();
    }
}

long long Statement::columnInteger(int index) const { return sqlite3_column_int64(_statement, index); }

std::string Statement::columnText(int index) const {
    // The text is fetched before its byte count, so the count measures the text form of a numeric
    // or blob column; a NULL column gives "".
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, index));
    int size = sqlite3_column_bytes(_statement, index);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

kit::Value Statement::row() const {
    kit::Value record = kit::Value::dictionary();
    for (int i = 0; i < columnCount(); ++i) record.set(columnName(i), column(i));
    return record;
}

void Statement::check(int code) const {
    if (code != SQLITE_OK) throw DatabaseError(std::string("cannot bind value: ") + sqlite3_errmsg(_db));
}

}  // namespace shop
