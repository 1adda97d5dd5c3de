// Two real processes of the program contend for the per-user lock.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Runs the built program as child processes that share one temporary runtime folder, so they
// compete for the same lock file and stay apart from an instance the user may have open.
class SingleInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The second test ends with a process still running, so whatever is left is killed and waited
    // for before the folder goes away.
    void TearDown() override {
        for (QProcess* p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // An ASSERT in a helper leaves the helper alone; the calling test goes on to its next
    // statement.
    void Start(QProcess& process) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("HOME", runtime.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(BANDWISE_PROGRAM, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // True once some process holds the lock file.
    bool LockIsHeld() const {
        // Opening without O_CREAT means that a lock file not yet made counts as not held.
        const QByteArray path = (runtime.path() + "/Bandwise.lock").toLocal8Bit();
        const int fd = open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        // A flock belongs to the open file, so this new descriptor conflicts with the program's;
        // LOCK_NB makes the call return at once instead of waiting.
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (!held) flock(fd, LOCK_UN);
        close(fd);
        return held;
    }

    void WaitForLock() {
        QElapsedTimer timer;
        timer.start();
        while (!LockIsHeld() && timer.elapsed() < 30000)
            QThread::msleep(50);
        ASSERT_TRUE(LockIsHeld()) << "the first instance never took the lock";
    }

    // Declared first and so destroyed last, after both process objects.
    QTemporaryDir runtime;
    QProcess first, second;
};

TEST_F(SingleInstance, SecondStartEndsAfterOneRetry) {
    Start(first);
    WaitForLock();
    QElapsedTimer timer;
    timer.start();
    Start(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    // The program sleeps 2000 ms before its retry; 1900 leaves some slack for timing.
    EXPECT_GE(timer.elapsed(), 1900);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running); // the first is not affected
}

TEST_F(SingleInstance, SecondStartGoesOnWhenTheFirstLetsGoWithinTheRetry) {
    Start(first);
    WaitForLock();
    Start(second);
    // Half a second is meant to fall inside the second instance's 2000 ms pause, after its first
    // attempt has failed.
    QThread::msleep(500);
    first.kill(); // the kernel releases the lock of a killed process
    first.waitForFinished(5000);
    // The second instance took the lock at its retry and keeps running.
    EXPECT_FALSE(second.waitForFinished(4000));
    // The 4000 ms wait above outlasts that pause; an instance refused at its retry would have
    // exited by now.
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(LockIsHeld());
}

} // namespace
