// Every operation of the catalogue can run: the engine table has its row under the driver the
// catalogue names, with a set-up and the worker that driver calls.
#include <gtest/gtest.h>

#include "operations/catalogue.h"
#include "operations/dispatch.h"

namespace {

TEST(EngineTable, EveryOperationHasARowForItsDriver) {
    int rows = 0;
    for (const Operation& op : operation_catalogue()) {
        if (op.driver == OpDriver::none) continue;
        SCOPED_TRACE(op.id);
        const EngineRow* row = find_engine(op.id, op.driver);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->setup, nullptr);
        EXPECT_TRUE(workers_fit(op.driver, row->workers));
        ++rows;
    }
    EXPECT_EQ(rows, 39);
    // Histogram gathers through the read driver.
    const EngineRow* gather = find_engine(3175, OpDriver::read);
    ASSERT_NE(gather, nullptr);
    EXPECT_TRUE(workers_fit(OpDriver::read, gather->workers));
    EXPECT_EQ(find_engine(3191, OpDriver::none), nullptr) << "the sequence-only steps never reach the runner";
}

}  // namespace
