/*
 * Checks that SingleInstance lets one holder at a time have a given window class and caption,
 * using a local socket in the runtime folder. The fixture points XDG_RUNTIME_DIR at a temporary
 * folder, so copies of the program running on the same machine cannot affect the result. One test
 * follows a name from free to held to free again; the other starts from a socket file that nobody
 * is listening on.
 */
#include "platform/SingleInstance.h"

#include "CoreApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavora {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }

    const QString windowClass_ = QStringLiteral("TfrmConsole");
    QTemporaryDir runtime_;
    QByteArray saved_;
};

TEST_F(SingleInstanceTest, HolderBlocksOnlyItsOwnCaption) {
    EXPECT_FALSE(SingleInstance::IsRunning(windowClass_, QStringLiteral("Tavora")));
    {
        SingleInstance classroom(windowClass_, QStringLiteral("Tavora"));
        ASSERT_TRUE(classroom.IsHeld());
        EXPECT_TRUE(SingleInstance::IsRunning(windowClass_, QStringLiteral("Tavora")));
        EXPECT_FALSE(SingleInstance::IsRunning(windowClass_, QStringLiteral("Lindel")));
        EXPECT_FALSE(SingleInstance::IsRunning(QStringLiteral("TOther"), QStringLiteral("Tavora")));

        // A second object for the same name is not held, and creating it must not take the name
        // away from the first. Both go at the end of this block, which frees the name for the next
        // holder.
        SingleInstance second(windowClass_, QStringLiteral("Tavora"));
        EXPECT_FALSE(second.IsHeld());
        EXPECT_TRUE(SingleInstance::IsRunning(windowClass_, QStringLiteral("Tavora")));
    }
    EXPECT_FALSE(SingleInstance::IsRunning(windowClass_, QStringLiteral("Tavora")));
    SingleInstance next(windowClass_, QStringLiteral("Tavora"));
    EXPECT_TRUE(next.IsHeld());
}

TEST_F(SingleInstanceTest, SocketLeftByACrashDoesNotBlock) {
    const QString name = SingleInstance::ServerName(windowClass_, QStringLiteral("Tavora"));
    ASSERT_TRUE(name.startsWith(runtime_.path()));
    // A socket bound and never closed properly is what a killed program leaves behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    // The strict comparison leaves room for a closing NUL, which the zeroed structure already
    // supplies.
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    // Closing the descriptor does not remove the socket file, so the name exists with no listener
    // behind it.
    ASSERT_TRUE(QFile::exists(name));

    EXPECT_FALSE(SingleInstance::IsRunning(windowClass_, QStringLiteral("Tavora")));
    SingleInstance classroom(windowClass_, QStringLiteral("Tavora"));
    // The stale file has to give way to a working server, which IsRunning can then reach.
    EXPECT_TRUE(classroom.IsHeld());
    EXPECT_TRUE(SingleInstance::IsRunning(windowClass_, QStringLiteral("Tavora")));
}

} // namespace
} // namespace tavora
