#ifndef KV_TEST_TESTPATHS_H
#define KV_TEST_TESTPATHS_H

// Files and folders of the build and source trees reach a test through its
// environment (kv_test_paths), not through compile definitions, so the
// compiled test is the same wherever the tree is checked out and two
// checkouts share the compiler cache.

#include <QString>
#include <QtGlobal>

namespace kvtest {

inline QString testPath(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        qFatal("%s is not set: run the test through ctest", name);
    return value;
}

} // namespace kvtest

#endif // KV_TEST_TESTPATHS_H
