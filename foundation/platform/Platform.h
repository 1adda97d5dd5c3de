#pragma once
// A small layer over Qt and POSIX for what the program needs from the desktop:
// the per-user single-instance lock, the default beep, the Documents folder,
// handing a web address to the browser, modal message boxes and the general
// error report. Every operation that a test must observe or answer has a hook
// (see Hooks at the end).

#include <QString>
#include <functional>

class TFileDialog;

namespace Platform {

// ---- single instance -------------------------------------------------------
enum class LockResult { Taken, HeldByOther, Unavailable };

// A per-user lock that the kernel releases when the process ends, crash
// included. Never waits. The lock stays held as long as the object lives.
class InstanceLock {
  public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    LockResult result() const { return result_; }
    void release();

  private:
    int fd_ = -1;
    LockResult result_ = LockResult::Unavailable;
};

// The folder that holds the lock files: $XDG_RUNTIME_DIR when it is a private
// directory of this user, otherwise a private folder of ours under /tmp.
QString LockFolder();

// ---- the process ------------------------------------------------------------
// Under a file size limit (ulimit -f) the system ends a process that writes
// past it with SIGXFSZ; ignored, the write fails instead (EFBIG) and the
// failure is reported like any other. Called first thing at start.
void IgnoreFileSizeSignal();

// ---- desktop services ------------------------------------------------------
void DefaultBeep();
QString DocumentsFolder(); // empty when the desktop names none
void OpenWebAddress(const QString& address);

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };
// A modal box without an icon, over the main window.
MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageButtons buttons);

// The general error report: the message (a full stop added when it lacks one)
// in a modal box captioned with the product name, with an error icon.
void ReportError(const QString& message);
QString WithFullStop(const QString& message);

// Runs one event handler; any exception it throws goes to ReportError and the
// program goes on with the next event.
void RunHandler(const std::function<void()>& handler);

// ---- hooks for tests -------------------------------------------------------
// What a test or a benchmark answers and records in place of the desktop; an
// empty hook leaves the desktop's own behaviour. The program never sets one.
struct Hooks {
    std::function<void()> beep;
    std::function<void(const QString&)> openWebAddress;
    std::function<MessageAnswer(const QString& text, const QString& caption, MessageButtons)>
        message;
    std::function<void(const QString&)> errorReport;
    std::function<QString()> documentsFolder;
    // The file an open or save dialog returns; empty for a cancelled dialog.
    std::function<QString(TFileDialog&)> fileDialog; // may set FilterIndex
};

// The hooks in place: none unless a ScopedHooks lives.
const Hooks& ActiveHooks();

// Puts `hooks` in place for its lifetime, then restores the ones it replaced.
class ScopedHooks {
  public:
    explicit ScopedHooks(Hooks hooks);
    ~ScopedHooks();
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

  private:
    Hooks replaced_;
};

} // namespace Platform
