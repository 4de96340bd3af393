/*
 * Builds SQL statements in which the text and the bound values grow together, and hands both to
 * the database in one call. Appending plain text adds no values, so a piece with placeholders has
 * to come as a SqlText that carries them.
 */
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

#include <chrono>
#include <cerrno>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

void SqlText::clear()
{
    sql.clear();
    params.clear();
}

SqlText& SqlText::operator+=(const SqlText& other)
{
    sql += other.sql;
    params.insert(params.end(), other.params.begin(), other.params.end());
    return *this;
}

SqlText& SqlText::operator+=(const std::string& text)
{
    sql += text;
    return *this;
}

SqlText& SqlText::operator+=(const char* text)
{
    sql += text;
    return *this;
}

SqlText operator+(SqlText left, const SqlText& right)
{
    left += right;
    return left;
}

void AppendSqlCondition(SqlText& where, const SqlText& condition)
{
    if (condition.empty())
        return;
    where += where.empty() ? " WHERE " : " AND ";
    where += condition;
}

SqlValue KeyValue(const std::string& keyText)
{
    if (keyText.empty())
        return nullptr;
    // strtoll leaves errno alone on success, so an older error would otherwise reject a good key.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(keyText.c_str(), &end, 10);
    // A number too large for the type sets errno, and "12a" stops at the "a"; both give NULL
    // instead of the key of some other row.
    if (errno != 0 || end == keyText.c_str() || *end != '\0')
        return nullptr;
    return static_cast<int64_t>(value);
}

std::string PlaceholderList(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

int64_t NowSeconds()
{
    using namespace std::chrono;
    return static_cast<int64_t>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1000000);
}

int Execute(Database& database, const SqlText& statement, Database::RowCallback callback, void* userData)
{
    return database.execute(statement.sql, statement.params, callback, userData);
}

} // namespace Corvane::JuceCorvaneLib
