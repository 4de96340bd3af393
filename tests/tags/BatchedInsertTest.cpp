/*
 * Checks that rows collected by BatchedInsert reach the database in full, and that one failed
 * statement ends the batch for good. The results are read back through the sqlite3 tool and not
 * through the model.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/UserPresets/BatchedInsert.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{

// Rows beyond one statement's batch go in further statements, all of them written once; a
// failing statement stops the rest.
TEST(BatchedInsert, ManyRowsInSeveralStatementsAndAFailureStops)
{
    TempFolder folder;
    const std::string path = folder.File("presets.db");
    PresetBrowserModel model(path, {});
    BatchedInsert rows(model.GetDatabase(), "INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES ", 3);
    for (int64_t i = 0; i < 11000; ++i)
        ASSERT_TRUE(rows.Add({i, int64_t(1), std::string("7")}));
    ASSERT_TRUE(rows.Finish());
    // The keys run from 0 to 10999, so their sum is 11000 * 10999 / 2 = 60494500. The count alone
    // would miss a row written wrongly in place of another.
    EXPECT_EQ(TrimLines(RunSqlite3(path, "SELECT COUNT(*) || ':' || SUM(preset_key) FROM Preset_Tags_V2")), "11000:60494500");

    BatchedInsert again(model.GetDatabase(), "INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES ", 3);
    EXPECT_TRUE(again.Add({int64_t(20000), int64_t(1), std::string("7")}));
    // Key 0 with tag 1 is already there from the loop above. Add still returns true because it
    // only collects the row; the clash shows when Finish runs the statement.
    EXPECT_TRUE(again.Add({int64_t(0), int64_t(1), std::string("7")}));   // taken: the statement fails
    EXPECT_FALSE(again.Finish());
    EXPECT_FALSE(again.Add({int64_t(20001), int64_t(1), std::string("7")}));
    // Row 20000 was valid but shared the statement with the clashing row, so it is gone too.
    EXPECT_EQ(TrimLines(RunSqlite3(path, "SELECT COUNT(*) FROM Preset_Tags_V2 WHERE preset_key >= 20000")), "0");
}

} // namespace Corvane::JuceCorvaneLib::Test
