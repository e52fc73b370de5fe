// The account check and the connection service against the real server:
// each way a user's set-up can be wrong ends in its own status, and no
// password ever reaches a message.
#include "PgCluster.h"

#include "platform/cloud/MirrorBackend.h"
#include "platform/cloud/PgAccountProbe.h"
#include "platform/cloud/PgConnection.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace quillery;
using namespace quillery::test;

namespace {

std::optional<int> statusOf(const QString &service)
{
    return PgAccountProbe::run(service, 5'000).status;
}

} // namespace

TEST(AccountProbe, eachKindOfAccountProblemHasItsStatus)
{
    PgCluster &cluster = PgCluster::instance();
    const QString database = cluster.freshDatabase(QStringLiteral("alice"));
    cluster.useServices({
        { QStringLiteral("alice"), QStringLiteral("alice"), database },
        { QStringLiteral("no-password"), QStringLiteral("carol"), database },
        { QStringLiteral("wrong-password"), QStringLiteral("mallory"), database },
        { QStringLiteral("no-such-role"), QStringLiteral("nobody_at_all"), database },
        { QStringLiteral("not-her-database"), QStringLiteral("bob"), database },
        { QStringLiteral("no-server"), QStringLiteral("alice"), database, 1 },
        { QStringLiteral("shared"), QStringLiteral("alice"), cluster.sharedDatabase() },
    });
    EXPECT_EQ(statusOf(QStringLiteral("alice")), AccountProbe::Available);
    EXPECT_EQ(statusOf(QStringLiteral("shared")), AccountProbe::Available) << "changes granted column by column";
    EXPECT_EQ(statusOf(QStringLiteral("no-password")), AccountProbe::NoAccount);
    EXPECT_EQ(statusOf(QStringLiteral("no-such-role")), AccountProbe::NoAccount)
        << "no password is known for a role that does not exist";
    EXPECT_EQ(statusOf(QStringLiteral("wrong-password")), AccountProbe::Restricted);
    EXPECT_EQ(statusOf(QStringLiteral("not-her-database")), AccountProbe::Restricted)
        << "bob may connect but may not create the mirror in alice's database";
    EXPECT_EQ(statusOf(QStringLiteral("no-server")), AccountProbe::TemporarilyUnavailable);
}

TEST(AccountProbe, theAnswerArrivesOnTheMainThreadAndNotAfterItsReceiverIsGone)
{
    PgCluster &cluster = PgCluster::instance();
    cluster.useServices({ { QStringLiteral("quillery"), QStringLiteral("alice"), QStringLiteral("postgres") } });
    MirrorBackend *backend = MirrorBackend::load();
    ASSERT_TRUE(backend);
    const std::unique_ptr<AccountProbe> probe = backend->makeAccountProbe(QStringLiteral("quillery"));
    QObject receiver;
    std::optional<int> status;
    bool onMainThread = false;
    probe->check(&receiver, [&](const AccountProbe::Result &result) {
        status = result.status;
        onMainThread = QThread::currentThread() == receiver.thread();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, 10'000));
    EXPECT_TRUE(onMainThread);

    bool called = false;
    {
        QObject shortLived;
        probe->check(&shortLived, [&](const AccountProbe::Result &) { called = true; });
    }
    QTest::qWait(500);
    EXPECT_FALSE(called);
}

TEST(PgConnection, passwordsAreTakenOutOfMessages)
{
    EXPECT_EQ(redactSecrets(QStringLiteral("host=db password=s3cr=t user=alice")),
        QStringLiteral("host=db password=*** user=alice"));
    EXPECT_EQ(redactSecrets(QStringLiteral("missing \"=\" after \"PASSWORD = 'a b\\' c'\" in connection info")),
        QStringLiteral("missing \"=\" after \"PASSWORD = ***\" in connection info"));
    EXPECT_EQ(redactSecrets(QStringLiteral("postgresql://alice:pa:ss@db.example.org/book")),
        QStringLiteral("postgresql://alice:***@db.example.org/book"));
    EXPECT_EQ(redactSecrets(QStringLiteral("password authentication failed for user \"alice\"")),
        QStringLiteral("password authentication failed for user \"alice\""));
}
