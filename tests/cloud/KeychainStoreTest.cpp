// The QtKeychain store where no keychain answers (the tests' session bus does not exist): it must say so, soon.

#include "cloud/KeychainSecretStore.h"
#include "support/web/RunUntil.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace velkor::cloud::testing {
namespace {

using platform::SecretStore;

// The store answers through callbacks, so each half of the test starts one operation and then runs
// the event loop until the answer has been recorded.
TEST(KeychainStore, WithoutAKeychainReadsAndWritesReportUnavailableWithinTheBound)
{
    KeychainSecretStore store(QStringLiteral("velkor-test"));
    QElapsedTimer clock;
    clock.start();
    // An empty optional means "no answer yet", which keeps a callback that never came apart from
    // one that reported a failure.
    std::optional<SecretStore::ReadResult> read;
    store.read("cloud-account-email", [&](const SecretStore::ReadResult& r) { read = r; });
    // This has to be an ASSERT: the lines below dereference the optional, which is only valid once
    // it is filled.
    ASSERT_TRUE(test::runUntil([&] { return read.has_value(); }, 2000));
    const qint64 readMs = clock.elapsed();
    EXPECT_EQ(read->status, SecretStore::Status::Unavailable) << read->error;
    EXPECT_FALSE(read->error.empty());
    EXPECT_LT(readMs, 2000);
    RecordProperty("readMs", static_cast<int>(readMs));
    std::cout << "keychain read without a session bus: " << readMs << " ms, \"" << read->error << "\"\n";

    std::optional<bool> written;
    store.write("cloud-account-email", "someone@example.com", [&](bool ok, const std::string&) { written = ok; });
    // For a write, the flag handed to the callback is the whole verdict, and it must arrive within
    // the same bound.
    ASSERT_TRUE(test::runUntil([&] { return written.has_value(); }, 2000));
    EXPECT_FALSE(*written);
}

} // namespace
} // namespace velkor::cloud::testing
