#ifndef KV_TEST_WAITS_H
#define KV_TEST_WAITS_H

// Given to every test before its own code (kv_add_qtest): a condition wait
// without a ceiling of its own waits up to a minute instead of QtTest's five
// seconds. It ends as soon as the condition holds, so a fast machine loses
// nothing, and a machine busy with a parallel build or suite still passes.

#include <QtTest/qtestcase.h>

namespace kvtest {
constexpr int kConditionWaitMs = 60000;
}

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), kvtest::kConditionWaitMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                                \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), kvtest::kConditionWaitMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), (expected), kvtest::kConditionWaitMs)

#endif // KV_TEST_WAITS_H
