#pragma once

// A statement text together with the values bound to its "?" placeholders, in placeholder order.
// Query pieces are joined with their values, so a fragment built in one place (a filter
// condition, a search column) keeps its values wherever it ends up in the statement.
// Plain value type; any thread.

#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SqlText
{
    std::string sql;
    SqlParams params;

    SqlText() = default;
    SqlText(std::string text) : sql(std::move(text)) {}   // NOLINT: fixed texts convert freely
    SqlText(const char* text) : sql(text) {}               // NOLINT
    SqlText(std::string text, SqlParams values) : sql(std::move(text)), params(std::move(values)) {}

    bool empty() const { return sql.empty(); }
    void clear();
    SqlText& operator+=(const SqlText& other);
    SqlText& operator+=(const std::string& text);
    SqlText& operator+=(const char* text);
};

SqlText operator+(SqlText left, const SqlText& right);

// " WHERE " before the first condition, " AND " before each further one; empty ones skipped.
void AppendSqlCondition(SqlText& where, const SqlText& condition);

// A row key given as decimal text, as a bound integer; NULL (matching no row) when the text is
// empty or not a whole decimal number.
SqlValue KeyValue(const std::string& keyText);

// "?, ?, ?" for count values.
std::string PlaceholderList(size_t count);

// Whole seconds since 1970-01-01 UTC, the time stamp form of the database.
int64_t NowSeconds();

int Execute(Database& database, const SqlText& statement, Database::RowCallback callback = nullptr,
            void* userData = nullptr);

} // namespace Corvane::JuceCorvaneLib
