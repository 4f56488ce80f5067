#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/qt_single_instance.h"

namespace celes::platform {
namespace {

// One application object per process, shared with the other tests of this executable.
void app() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "celes_platform_qt_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    (void)a;
}

// Runs the Qt loop until `done`, giving up after ten seconds: the conditions come true within
// milliseconds, the limit only keeps a broken one from hanging the run on a busy machine.
template <typename F>
void spinUntil(F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(QtEventLoop, TimersPostsAndQuit) {
    app();
    QtEventLoop loop;
    int ticks = 0, posted = 0;
    loop.startTimer(7, 5, [&] {
        if (++ticks == 3) loop.stopTimer(7);
    });
    loop.post([&] { ++posted; });
    spinUntil([&] { return ticks >= 3 && posted == 1; });
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(posted, 1);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, 3);  // stopped from inside its own tick
}

// What a later start decided: whether it may run, whether it reached the running one, whether it
// holds the lock. It runs on a thread of its own, as in another process, while this thread serves
// the first instance (or, for a silent one, does not).
struct LaterStart {
    bool runs = false;
    bool reached = false;
    bool holdsLock = false;
};
struct Later {
    std::future<LaterStart> result;
    std::unique_ptr<QThread> thread;
    ~Later() {
        if (thread) thread->wait();
    }
};
std::unique_ptr<Later> StartLater(const std::string& name, const std::string& dir,
                                  std::vector<int> forwarded = {}) {
    auto promise = std::make_shared<std::promise<LaterStart>>();
    auto later = std::make_unique<Later>();
    later->result = promise->get_future();
    later->thread.reset(QThread::create([name, dir, promise, forwarded] {
        LaterStart r;
        {
            QtSingleInstance instance(name, dir);
            instance.setForwardedCommands(forwarded);
            r.runs = instance.acquire();
            r.reached = instance.activateRunning();
            r.holdsLock = instance.holdsLock();
        }
        promise->set_value(r);
    }));
    later->thread->start();
    return later;
}
template <typename T>
bool Ready(std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::string InstanceDir() {
    const std::string dir = testing::TempDir() + "/celes_instance_test";
    std::filesystem::create_directories(dir);
    return dir;
}
std::string InstanceName() {
    return "CelesTest" + std::to_string(QCoreApplication::applicationPid()) +
           testing::UnitTest::GetInstance()->current_test_info()->name();
}

TEST(QtSingleInstance, SecondHolderIsRefusedAndWakesTheFirst) {
    app();
    const std::string dir = InstanceDir(), name = InstanceName();
    QtSingleInstance first(name, dir);
    int activations = 0;
    std::vector<int> handedOver;
    first.setActivationHandler([&](const std::vector<int>& ids) {
        ++activations;
        handedOver = ids;
    });
    first.setWindowCheck([] { return true; }, [] { ADD_FAILURE() << "a shown window is not gone"; });
    ASSERT_TRUE(first.acquire());
    // The later start was given two menu commands: the running window is to run them.
    auto later = StartLater(name, dir, {32775, 32857});
    spinUntil([&] { return Ready(later->result); });
    ASSERT_TRUE(Ready(later->result));
    const LaterStart r = later->result.get();
    EXPECT_FALSE(r.runs);
    EXPECT_TRUE(r.reached);
    EXPECT_FALSE(r.holdsLock);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(handedOver, (std::vector<int>{32775, 32857}));
}

// Instances in different runtime folders (other sessions, parallel runs) keep to their own socket: one
// that starts and ends elsewhere does not take away the socket by which this folder's window is found.
TEST(QtSingleInstance, AnotherFoldersInstanceLeavesThisOnesSocket) {
    app();
    const std::string dir = InstanceDir(), name = InstanceName();
    const std::string otherDir = dir + "/other";
    std::filesystem::create_directories(otherDir);
    QtSingleInstance first(name, dir);
    int activations = 0;
    first.setActivationHandler([&](const std::vector<int>&) { ++activations; });
    first.setWindowCheck([] { return true; }, [] {});
    ASSERT_TRUE(first.acquire());
    {
        QtSingleInstance elsewhere(name, otherDir);
        ASSERT_TRUE(elsewhere.acquire());
        EXPECT_TRUE(elsewhere.holdsLock());
    }
    auto later = StartLater(name, dir);
    spinUntil([&] { return Ready(later->result); });
    ASSERT_TRUE(Ready(later->result));
    const LaterStart r = later->result.get();
    EXPECT_FALSE(r.runs);
    EXPECT_TRUE(r.reached);
    EXPECT_EQ(activations, 1);
}

// An instance whose window is gone answers so and ends; the later start takes its lock over and runs
// instead of giving way to a process the user cannot see.
TEST(QtSingleInstance, AnInstanceWithoutAWindowGivesWay) {
    app();
    const std::string dir = InstanceDir(), name = InstanceName();
    auto first = std::make_unique<QtSingleInstance>(name, dir);
    int activations = 0;
    first->setActivationHandler([&](const std::vector<int>&) { ++activations; });
    // Ending (once back in the loop, as the program does) releases the lock.
    first->setWindowCheck([] { return false; }, [&] { QTimer::singleShot(0, [&] { first.reset(); }); });
    ASSERT_TRUE(first->acquire());
    auto later = StartLater(name, dir);
    spinUntil([&] { return Ready(later->result); });
    ASSERT_TRUE(Ready(later->result));
    const LaterStart r = later->result.get();
    EXPECT_TRUE(r.runs);
    EXPECT_FALSE(r.reached);
    EXPECT_TRUE(r.holdsLock);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(first, nullptr);
}

// A holder that never answers (hung, or stopped) does not block the start for longer than the two
// waits: the later start runs, without the lock it could not get.
TEST(QtSingleInstance, ASilentHolderDoesNotBlockALaterStart) {
    app();
    const std::string dir = InstanceDir(), name = InstanceName();
    QtSingleInstance first(name, dir);
    ASSERT_TRUE(first.acquire());
    QElapsedTimer took;
    took.start();
    auto later = StartLater(name, dir);  // this thread serves nothing meanwhile
    const LaterStart r = later->result.get();
    EXPECT_TRUE(r.runs);
    EXPECT_FALSE(r.holdsLock);
    EXPECT_LT(took.elapsed(), QtSingleInstance::kAnswerWaitMs + QtSingleInstance::kLockWaitMs + 3000);
    EXPECT_TRUE(first.holdsLock());
}

// A local client of the window's socket that is not a later start: it writes `bytes` (up to
// `repeat` times) and reads what comes back until the window closes the connection. What it
// managed to write and what it read, worked out on a thread of its own while this thread serves.
struct RawClientResult {
    std::size_t written = 0;
    std::string reply;
};
std::future<RawClientResult> RawClient(const std::string& path, std::string bytes, std::size_t repeat = 1) {
    return std::async(std::launch::async, [path, bytes = std::move(bytes), repeat] {
        RawClientResult r;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            if (fd >= 0) ::close(fd);
            return r;
        }
        for (std::size_t i = 0; i < repeat; ++i) {
            std::size_t at = 0;
            while (at < bytes.size()) {
                const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            r.written += at;
            if (at < bytes.size()) break;
        }
        char buffer[256];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            r.reply.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return r;
    });
}

// A client that never ends its line (200 MB without a newline) is cut off once a request's worth
// is read: the window holds no more of it than that, and still serves the next later start.
TEST(QtSingleInstance, AClientThatNeverEndsItsLineIsCutOff) {
    app();
    const std::string dir = InstanceDir(), name = InstanceName();
    QtSingleInstance first(name, dir);
    int activations = 0;
    first.setActivationHandler([&](const std::vector<int>&) { ++activations; });
    first.setWindowCheck([] { return true; }, [] {});
    ASSERT_TRUE(first.acquire());
    constexpr std::size_t kChunk = 1 << 20;
    auto flood = RawClient(first.serverName().toStdString(), std::string(kChunk, '7'), 200);
    spinUntil([&] { return Ready(flood); });
    ASSERT_TRUE(Ready(flood));
    const RawClientResult r = flood.get();
    // What went through is the request bound plus what the system's socket buffers held.
    EXPECT_LT(r.written, 8 * kChunk);
    EXPECT_GE(r.written, static_cast<std::size_t>(QtSingleInstance::kRequestLimit));
    EXPECT_EQ(activations, 0);
    auto later = StartLater(name, dir, {32775});
    spinUntil([&] { return Ready(later->result); });
    ASSERT_TRUE(Ready(later->result));
    EXPECT_TRUE(later->result.get().reached);
    EXPECT_EQ(activations, 1);
}

// A hand-over the window will not run whole is refused whole, and both sides say so: a later start
// with more commands than a window takes over ends without running (acquire false, not reached),
// and a request the window cannot take (too many numbers, a word that is not one, another verb,
// a line past the bound) is answered "refused" with nothing run. Up to the bound, all are run.
TEST(QtSingleInstance, WhatWillNotBeRunIsRefusedWhole) {
    app();
    const std::string dir = InstanceDir(), name = InstanceName();
    QtSingleInstance first(name, dir);
    std::vector<std::vector<int>> handedOver;
    first.setActivationHandler([&](const std::vector<int>& ids) { handedOver.push_back(ids); });
    first.setWindowCheck([] { return true; }, [] {});
    ASSERT_TRUE(first.acquire());

    for (const int count : {700, 3000, QtSingleInstance::kMaxHandedOverCommands + 1}) {
        SCOPED_TRACE(count);
        auto later = StartLater(name, dir, std::vector<int>(static_cast<std::size_t>(count), 32775));
        spinUntil([&] { return Ready(later->result); });
        ASSERT_TRUE(Ready(later->result));
        const LaterStart r = later->result.get();
        EXPECT_FALSE(r.runs);
        EXPECT_FALSE(r.reached);
        EXPECT_FALSE(r.holdsLock);
    }
    EXPECT_TRUE(handedOver.empty());

    std::string tooMany = "activate";
    for (int i = 0; i <= QtSingleInstance::kMaxHandedOverCommands; ++i) tooMany += " 1";
    const std::string overTheBound = "activate" + std::string(QtSingleInstance::kRequestLimit, ' ') + "1\n";
    for (const std::string& request : {tooMany + "\n", std::string("activate 32775 x 32857\n"),
                                       std::string("open 32775\n"), overTheBound}) {
        SCOPED_TRACE(request.substr(0, 40));
        auto client = RawClient(first.serverName().toStdString(), request);
        spinUntil([&] { return Ready(client); });
        ASSERT_TRUE(Ready(client));
        EXPECT_EQ(client.get().reply, "refused\n");
    }
    EXPECT_TRUE(handedOver.empty());

    const std::vector<int> most(static_cast<std::size_t>(QtSingleInstance::kMaxHandedOverCommands),
                                -2147483647);
    auto later = StartLater(name, dir, most);
    spinUntil([&] { return Ready(later->result); });
    ASSERT_TRUE(Ready(later->result));
    EXPECT_TRUE(later->result.get().reached);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0], most);
}

// With runtime folders too deep for a socket beside the lock, two sessions' windows still have a
// socket each in the temporary folder: a start in one session reaches its own session's window,
// never the other's, and neither window's socket is taken over by the other's start.
TEST(QtSingleInstance, DeepRuntimeFoldersKeepTheirOwnSockets) {
    app();
    const std::string name = InstanceName();
    const std::string deep = InstanceDir() + "/" + std::string(90, 'd');
    const std::string dirA = deep + "/session-a", dirB = deep + "/session-b";
    std::filesystem::create_directories(dirA);
    std::filesystem::create_directories(dirB);
    QtSingleInstance windowA(name, dirA), windowB(name, dirB);
    EXPECT_NE(windowA.serverName(), windowB.serverName());
    EXPECT_EQ(QtSingleInstance::SocketPathFor(name, dirA), windowA.serverName().toStdString());
    int activationsA = 0, activationsB = 0;
    windowA.setActivationHandler([&](const std::vector<int>&) { ++activationsA; });
    windowB.setActivationHandler([&](const std::vector<int>&) { ++activationsB; });
    windowA.setWindowCheck([] { return true; }, [] {});
    windowB.setWindowCheck([] { return true; }, [] {});
    ASSERT_TRUE(windowA.acquire());
    ASSERT_TRUE(windowB.acquire());
    EXPECT_TRUE(windowA.holdsLock());
    EXPECT_TRUE(windowB.holdsLock());
    for (const auto& [dir, a, b] : {std::tuple{dirA, 1, 0}, std::tuple{dirB, 1, 1}}) {
        auto later = StartLater(name, dir);
        spinUntil([&] { return Ready(later->result); });
        ASSERT_TRUE(Ready(later->result));
        EXPECT_TRUE(later->result.get().reached);
        EXPECT_EQ(activationsA, a);
        EXPECT_EQ(activationsB, b);
    }
}

TEST(QtDialogs, FilterConversion) {
    EXPECT_EQ(QtDialogs::qtFilter("データ(*.dat)|*.dat||"), QString("データ(*.dat)"));
    EXPECT_EQ(QtDialogs::qtFilter("Taps|*.ptx|All|*.*||"), QString("Taps (*.ptx);;All (*.*)"));
}

}  // namespace
}  // namespace celes::platform
