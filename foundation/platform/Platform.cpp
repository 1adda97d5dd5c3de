/*
 * Carries out desktop requests through Qt and POSIX, letting an installed hook answer first where
 * one exists. The hooks are one process-wide set that ScopedHooks swaps in and out, so nested
 * scopes must end in reverse order. RunHandler turns exceptions into ReportError calls, which a
 * hook can therefore capture too. The instance lock uses no hooks: it rests on flock and a private
 * folder.
 */
#include "foundation/platform/Platform.h"

#include "foundation/core/ProductInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

Hooks& Installed() {
    static Hooks hooks;
    return hooks;
}

} // namespace

const Hooks& ActiveHooks() {
    return Installed();
}

// The whole set is swapped, not merged: a hook left empty here falls back to the desktop even if
// the replaced set had one.
ScopedHooks::ScopedHooks(Hooks hooks) : replaced_(std::exchange(Installed(), std::move(hooks))) {}

ScopedHooks::~ScopedHooks() {
    Installed() = std::move(replaced_);
}

// ---- single instance -------------------------------------------------------

static bool IsPrivateDirectory(const QByteArray& path) {
    // lstat judges a symbolic link as itself, so a link to a directory fails S_ISDIR. The mask 077
    // rejects any group or other permission: mode 0700 passes, 0750 leaves 050 and fails.
    struct stat st {};
    if (lstat(path.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

QString LockFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateDirectory(runtime)) return QString::fromLocal8Bit(runtime);
    // No usable runtime folder: a folder of our own that only this user owns.
    // Another user may create the name first; then we refuse to use it.
    const QByteArray fallback = "/tmp/bandwise-" + QByteArray::number(geteuid());
    // EEXIST is normal from the second run on; the check below decides whether the existing folder
    // is usable.
    if (mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateDirectory(fallback) ? QString::fromLocal8Bit(fallback) : QString();
}

InstanceLock::InstanceLock(const QString& name) {
    const QString folder = LockFolder();
    if (folder.isEmpty()) return;
    const QByteArray path = (folder + '/' + name + ".lock").toLocal8Bit();
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
    // hold the lock after this process ends. The file itself may remain: only the flock counts.
    fd_ = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        result_ = LockResult::Taken;
    } else {
        // errno is read before release(), whose close() may overwrite it.
        result_ = errno == EWOULDBLOCK ? LockResult::HeldByOther : LockResult::Unavailable;
        release();
    }
}

InstanceLock::~InstanceLock() {
    release();
}

// Setting fd_ to -1 makes a second call harmless, such as the destructor's after an explicit
// release. result_ keeps its value.
void InstanceLock::release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// ---- the process ------------------------------------------------------------

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

// ---- desktop services ------------------------------------------------------

void DefaultBeep() {
    if (ActiveHooks().beep) return ActiveHooks().beep();
    QApplication::beep();
}

QString DocumentsFolder() {
    if (ActiveHooks().documentsFolder) return ActiveHooks().documentsFolder();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void OpenWebAddress(const QString& address) {
    if (ActiveHooks().openWebAddress) return ActiveHooks().openWebAddress(address);
    QDesktopServices::openUrl(QUrl(address)); // failures are not reported
}

MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageButtons buttons) {
    if (ActiveHooks().message) return ActiveHooks().message(text, caption, buttons);
    const bool yesNo = buttons == MessageButtons::YesNo;
    QMessageBox box(QMessageBox::NoIcon, caption, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    const int answer = box.exec();
    if (!yesNo) return MessageAnswer::Ok;
    // Closing the box without choosing Yes counts as No.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

QString WithFullStop(const QString& message) {
    if (message.endsWith('.')) return message;
    return message + '.';
}

void ReportError(const QString& message) {
    const QString text = WithFullStop(message);
    if (ActiveHooks().errorReport) return ActiveHooks().errorReport(text);
    QMessageBox box(QMessageBox::Critical, ProductName, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

// An empty handler is reported too, since calling it throws std::bad_function_call.
void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown failure"));
    }
}

} // namespace Platform
