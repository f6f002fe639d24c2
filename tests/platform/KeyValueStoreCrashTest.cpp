// Kills a writer process at many points of its writes; the store must always open whole.
#include "TempFolder.h"
#include "platform/DurableFile.h"
#include "platform/KeyValueStore.h"
#include "support/TextFile.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::KeyValueStore;

namespace {

constexpr const char* STORE = "crash-test";

// Sizes vary so that the kill lands at different offsets of files of different lengths.
std::string payloadFor(int index) {
    return "payload-" + std::to_string(index) + "-" +
           std::string((index * 7919) % 6000, char('a' + index % 26));
}

// The index whose payload this is, or -1 when it is no payload ever written.
int payloadIndex(const std::string& text) {
    const size_t dash = text.find('-', 8);
    if (text.rfind("payload-", 0) != 0 || dash == std::string::npos) return -1;
    const int index = std::stoi(text.substr(8, dash - 8));
    return payloadFor(index) == text ? index : -1;
}

// Writes payload i then count i, for i = (last stored + 1) upwards, and reports each i on the pipe.
[[noreturn]] void writeForever(const std::filesystem::path& folder, int reportFd) {
    KeyValueStore store(STORE, folder);
    const auto stored = store.get("payload");
    int index = stored ? payloadIndex(std::get<std::string>(*stored)) + 1 : 0;
    for (;; ++index) {
        if (!store.set("payload", payloadFor(index)) || !store.set("count", double(index)) ||
            !store.set("even", index % 2 == 0))
            _exit(3);
        if (write(reportFd, &index, sizeof index) != sizeof index) _exit(4);
    }
}

} // namespace

TEST(KeyValueStoreCrashTest, KilledWritesLeaveTheOldOrTheNewStore) {
    TempFolder temp;
    int lastReported = -1;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeForever(temp.path, pipeFds[1]);
        }
        close(pipeFds[1]);
        const int reportsToWait = 1 + round % 4;
        bool childAlive = true;
        for (int i = 0; i < reportsToWait && childAlive; ++i)
            childAlive = read(pipeFds[0], &lastReported, sizeof lastReported) == sizeof lastReported;
        // A varying pause moves the kill across the phases of the next write.
        std::this_thread::sleep_for(std::chrono::microseconds((round * 397) % 2500));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(childAlive) << "writer failed with exit status " << WEXITSTATUS(status);
        ASSERT_TRUE(WIFSIGNALED(status));

        KeyValueStore store(STORE, temp.path);
        const auto payload = store.get("payload");
        const auto count = store.get("count");
        const auto even = store.get("even");
        ASSERT_TRUE(payload && count && even);
        ASSERT_TRUE(std::holds_alternative<std::string>(*payload));
        ASSERT_TRUE(std::holds_alternative<double>(*count));
        ASSERT_TRUE(std::holds_alternative<bool>(*even));
        const int index = payloadIndex(std::get<std::string>(*payload));
        // Everything reported was saved; the write under way when killed is there whole or not at all.
        ASSERT_GE(index, lastReported);
        const double counted = std::get<double>(*count);
        ASSERT_TRUE(counted == index || counted == index - 1) << counted << " beside payload " << index;
        if (counted == index - 1) {
            EXPECT_EQ(std::get<bool>(*even), (index - 1) % 2 == 0);
        }
        for (const auto& entry : std::filesystem::directory_iterator(temp.path))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
    }
}

namespace {

// Rewrites `target` with `contents` until killed.
[[noreturn]] void rewriteForever(const std::filesystem::path& target, const std::string& contents) {
    for (;;)
        if (!platform::DurableFile::write(target, contents)) _exit(3);
}

pid_t forked(const std::function<void()>& child) {
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(0);
    }
    return pid;
}

// True when the process was still running (no write of it had failed) until killed.
bool killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

} // namespace

// Two processes rewrite one file at once: no write fails for the other's temporary file, and every
// read sees one writer's contents whole, never a mix.
TEST(KeyValueStoreCrashTest, TwoWritersOfOneFileNeverMixTheirBytes) {
    TempFolder temp;
    const std::filesystem::path target = temp.path / "shared.store";
    const std::string a(20000, 'a'), b(30000, 'b');
    ASSERT_TRUE(platform::DurableFile::write(target, a));
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t first = forked([&] { rewriteForever(target, a); });
        const pid_t second = forked([&] { rewriteForever(target, b); });
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        for (int read = 0; read < 50; ++read) {
            const std::string seen = readTextFile(target);
            ASSERT_TRUE(seen == a || seen == b) << seen.size() << " bytes seen";
        }
        std::this_thread::sleep_for(std::chrono::microseconds((round * 397) % 2500));
        EXPECT_TRUE(killAndReap(round % 2 ? first : second));
        EXPECT_TRUE(killAndReap(round % 2 ? second : first));
        const std::string left = readTextFile(target);
        ASSERT_TRUE(left == a || left == b);
    }
}

// A second copy of the game opens the store read-only while the first writes; killing the writer at
// any point leaves a whole store holding nothing of the second copy's, and frees the store.
TEST(KeyValueStoreCrashTest, ASecondCopyOfTheGameNeverWritesTheStore) {
    TempFolder temp;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int started[2], verdict[2];
        ASSERT_EQ(pipe(started), 0);
        ASSERT_EQ(pipe(verdict), 0);
        const pid_t writer = forked([&] { writeForever(temp.path, started[1]); });
        int index = 0;
        ASSERT_EQ(read(started[0], &index, sizeof index), ssize_t(sizeof index));
        const pid_t second = forked([&] {
            KeyValueStore store(STORE, temp.path);
            const char answer = store.readOnly() && !store.set("second", true) ? 'r' : 'w';
            if (write(verdict[1], &answer, 1) != 1) _exit(4);
            pause();
        });
        char answer = 0;
        ASSERT_EQ(read(verdict[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'r');
        std::this_thread::sleep_for(std::chrono::microseconds((round * 397) % 2500));
        EXPECT_TRUE(killAndReap(writer)) << "a write of the first copy failed";
        EXPECT_TRUE(killAndReap(second));
        for (int fd : {started[0], started[1], verdict[0], verdict[1]})
            close(fd);

        KeyValueStore store(STORE, temp.path);
        EXPECT_FALSE(store.readOnly());
        EXPECT_TRUE(store.get("payload").has_value());
        EXPECT_FALSE(store.get("second").has_value());
        for (const auto& entry : std::filesystem::directory_iterator(temp.path)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".damaged-"), std::string::npos);
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a stale temporary file stays";
        }
    }
}
