// The Help / About page: its controls, "Visit", and the update check against
// a small HTTP server of the test's own on 127.0.0.1.
#include "../support/UiTest.h"

#include "about/AboutPage.h"

#include "foundation/web/WebSite.h"
#include "photo/PhotoPage.h"
#include "smd/SmdPage.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <QDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

TAboutPage& Page(TForm3& f) {
    return Panel5(f);
}
auto& PageUi(TForm3& f) {
    return Ui(Page(f));
}

// Answers each request with whatever `serve` writes to the socket; it runs in
// the same event loop as the check itself.
class TinyHttpServer {
  public:
    using Serve = std::function<void(QTcpSocket*, const QByteArray& path)>;

    explicit TinyHttpServer(Serve serve) : serve_(std::move(serve)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray& request = requests_[socket];
                    request += socket->readAll();
                    if (!request.endsWith("\r\n\r\n")) return;
                    const QList<QByteArray> line = request.left(request.indexOf('\r')).split(' ');
                    requestLines << QString::fromLatin1(line.value(0) + ' ' + line.value(1));
                    serve_(socket, line.value(1));
                });
            }
        });
    }

    QString Address() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }

    QStringList requestLines; // "GET /bwv.txt" for each request seen

  private:
    QTcpServer server_;
    Serve serve_;
    std::map<QTcpSocket*, QByteArray> requests_;
};

void Respond(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
             const QByteArray& headers = {}) {
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" +
                  body);
    socket->disconnectFromHost();
}

TinyHttpServer::Serve Reply(const QByteArray& body) {
    return [body](QTcpSocket* socket, const QByteArray&) { Respond(socket, "200 OK", body); };
}

class About : public UiTest {
  protected:
    void TearDown() override {
        WebSiteAddress() = savedAddress_;
        WebRequestTimeLimitMs() = savedLimit_;
        WebClientLibrary() = savedLibrary_;
        UiTest::TearDown();
    }

    // Clicks "Check" with the web site at `address`; returns the time it took.
    qint64 Check(const QString& address) {
        TForm3& f = Form();
        Click(Ui(f).SpeedButton31);
        WebSiteAddress() = address;
        QElapsedTimer clock;
        clock.start();
        Click(PageUi(f).Button1);
        return clock.elapsed();
    }

    void ExpectOneBox(const QString& text) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, text);
        EXPECT_EQ(messages[0].caption, "Checking");
        EXPECT_EQ(messages[0].buttons, Platform::MessageButtons::Ok);
        EXPECT_TRUE(errorReports.isEmpty());
        EXPECT_TRUE(openedAddresses.isEmpty());
    }

  private:
    QString savedAddress_ = WebSiteAddress();
    int savedLimit_ = WebRequestTimeLimitMs();
    QString savedLibrary_ = WebClientLibrary();
};

const QString kWebsiteError = QStringLiteral("Website error! Check again later.");
const QString kNoNewVersion = QStringLiteral("No new version available!");
const QString kQuestion =
    QStringLiteral("A new program version is available!\n\rDo you want to download it now?");

TEST_F(About, VersionFilesAreJudgedByTheirTwoCharacters) {
    const std::pair<QByteArray, QString> cases[] = {
        {"11", kNoNewVersion}, {"10", kNoNewVersion},     {"09", kNoNewVersion},
        {" 9", kNoNewVersion}, {"11\r\n", kWebsiteError}, {"11\n", kWebsiteError},
        {"1", kWebsiteError},  {"", kWebsiteError},       {"<html>12</html>", kWebsiteError},
    };
    for (const auto& [body, expected] : cases) {
        messages.clear();
        TinyHttpServer server(Reply(body));
        Check(server.Address());
        EXPECT_EQ(server.requestLines, QStringList{"GET /bwv.txt"}) << body.toStdString();
        ExpectOneBox(expected);
        if (HasFailure()) FAIL() << "reply " << body.toStdString();
    }
}

TEST_F(About, ANewerVersionOffersTheDownloadPage) {
    TinyHttpServer server(Reply("12"));
    nextAnswer = Platform::MessageAnswer::No;
    Check(server.Address());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kQuestion);
    EXPECT_EQ(messages[0].caption, "Checking");
    EXPECT_EQ(messages[0].buttons, Platform::MessageButtons::YesNo);
    EXPECT_TRUE(openedAddresses.isEmpty());

    nextAnswer = Platform::MessageAnswer::Yes;
    Click(PageUi(Form()).Button1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(openedAddresses, QStringList{server.Address() + "/download.htm"});
    EXPECT_TRUE(errorReports.isEmpty());
}

TEST_F(About, AReplyThatIsNoNumberGoesToTheErrorReport) {
    TinyHttpServer server(Reply("ab"));
    Check(server.Address());
    EXPECT_EQ(errorReports, QStringList{"'ab' is not a valid floating point value."});
    EXPECT_TRUE(messages.empty());
}

TEST_F(About, FailedRequestsAreWebsiteErrors) {
    const std::pair<const char*, TinyHttpServer::Serve> cases[] = {
        {"not found", [](QTcpSocket* s, const QByteArray&) { Respond(s, "404 Not Found", "12"); }},
        {"server error", [](QTcpSocket* s, const QByteArray&) { Respond(s, "500 Oops", "12"); }},
        {"redirect",
         [](QTcpSocket* s, const QByteArray& path) {
             if (path == "/bwv.txt")
                 Respond(s, "302 Found", "12", "Location: /latest.txt\r\n");
             else
                 Respond(s, "200 OK", "12");
         }},
        {"closed without reply", [](QTcpSocket* s, const QByteArray&) { s->abort(); }},
    };
    for (const auto& [name, serve] : cases) {
        messages.clear();
        TinyHttpServer server(serve);
        Check(server.Address());
        // Only the version file is asked for: no redirect is followed. (Qt may
        // ask once more when a connection closes without a reply.)
        EXPECT_FALSE(server.requestLines.isEmpty()) << name;
        for (const QString& line : server.requestLines)
            EXPECT_EQ(line, "GET /bwv.txt") << name;
        ExpectOneBox(kWebsiteError);
        if (HasFailure()) FAIL() << name;
    }
}

TEST_F(About, ARefusedConnectionIsAWebsiteError) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    Check(address);
    ExpectOneBox(kWebsiteError);
}

TEST_F(About, ASiteThatNeverAnswersMeetsTheTimeLimit) {
    EXPECT_GE(WebRequestTimeLimitMs(), 10000); // the program's own limit is generous
    WebRequestTimeLimitMs() = 300;
    TinyHttpServer server([](QTcpSocket*, const QByteArray&) {}); // reads, never answers
    const qint64 took = Check(server.Address());
    ExpectOneBox(kWebsiteError);
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 3000);
}

TEST_F(About, AnEndlessReplyIsCutOff) {
    WebRequestTimeLimitMs() = 10000;
    qint64 sent = 0;
    TinyHttpServer server([&sent](QTcpSocket* socket, const QByteArray&) {
        // No length: the body would last until the connection closes.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        auto more = [socket, &sent] {
            if (socket->state() != QAbstractSocket::ConnectedState || sent > (64 << 20)) return;
            sent += socket->write(QByteArray(16384, '1'));
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    });
    const qint64 took = Check(server.Address());
    ExpectOneBox(kWebsiteError);
    EXPECT_LT(took, 5000); // ended by the cap, not by the time limit
    EXPECT_LT(sent, 8 << 20);
}

TEST_F(About, NoClientLibraryIsAWebsiteError) {
    TinyHttpServer server(Reply("12"));
    WebClientLibrary() = QStringLiteral("libcurl-that-is-not-there.so.4");
    Check(server.Address());
    ExpectOneBox(kWebsiteError);
    EXPECT_TRUE(server.requestLines.isEmpty());
}

// ---- hostile servers ---------------------------------------------------------

// A web server on 127.0.0.1 in a thread of its own, so it goes on sending
// however the check waits. It takes one connection and reads the request,
// then sends the chunks `next` gives (pausing between them) until the client
// closes the connection, which it notes, or until it stops itself.
class HostileServer {
  public:
    using Next = std::function<QByteArray(int step)>;
    HostileServer(Next next, std::chrono::milliseconds pause)
        : next_(std::move(next)), pause_(int(pause.count())) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listen_, 1), 0);
        getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~HostileServer() {
        Stop();
        close(listen_);
    }

    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

    // Milliseconds from the request to the client's closing the connection,
    // or -1 when it never closed; waits for the server to end.
    qint64 ClosedAfterMs() {
        Stop();
        return closedAfterMs_;
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kLifetime = std::chrono::seconds(20);
    static constexpr qint64 kMaxSent = 64 << 20;

    void Stop() {
        if (thread_.joinable()) thread_.join();
    }

    void Serve() {
        const auto end = Clock::now() + kLifetime;
        pollfd waiting{listen_, POLLIN, 0};
        if (poll(&waiting, 1, 10000) != 1) return;
        const int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n") && Clock::now() < end) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, 50) != 1) continue;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, n);
        }
        const auto answered = Clock::now();
        QByteArray pending;
        qint64 sent = 0;
        for (int step = 0; Clock::now() < end && sent < kMaxSent;) {
            if (pending.isEmpty()) {
                if (step > 0 && pause_ > 0 && ClientClosed(client, pause_)) break;
                pending = next_(step++);
            }
            if (ClientClosed(client, 0)) break;
            pollfd writable{client, POLLOUT, 0};
            if (pending.isEmpty() || poll(&writable, 1, 10) != 1) continue;
            const ssize_t n =
                send(client, pending.constData(), std::size_t(pending.size()), MSG_NOSIGNAL);
            if (n > 0) {
                pending.remove(0, n);
                sent += n;
            }
        }
        if (closed_)
            closedAfterMs_ =
                std::chrono::duration_cast<std::chrono::milliseconds>(closedAt_ - answered).count();
        close(client);
    }

    // Waits up to `ms` for the client to close its end; notes when it did.
    bool ClientClosed(int client, int ms) {
        pollfd readable{client, POLLIN, 0};
        char byte;
        if (poll(&readable, 1, ms) == 1 && recv(client, &byte, 1, MSG_DONTWAIT) <= 0) {
            closed_ = true;
            closedAt_ = Clock::now();
            return true;
        }
        return false;
    }

    Next next_;
    int pause_;
    int listen_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    bool closed_ = false;
    Clock::time_point closedAt_;
    qint64 closedAfterMs_ = -1;
};

int Threads() {
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The time limit holds for the whole exchange, whatever the server sends, and
// the check leaves nothing behind: its connection is closed (the server sees
// it), and no thread of it runs on.
TEST_F(About, HostileServersAreCutOffAndLeaveNothingRunning) {
    const QByteArray headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    struct Case {
        const char* name;
        int limitMs;
        HostileServer::Next next;
        std::chrono::milliseconds pause;
        qint64 atLeastMs, atMostMs; // how long the check may take
    };
    const Case cases[] = {
        {"header lines without end", 5000,
         [&](int step) {
             return step ? QByteArray("X-Filler: 0123456789abcdef\r\n").repeated(500) : headers;
         },
         std::chrono::milliseconds(0), 0, 2000},
        {"header bytes trickling in", 1000,
         [&](int step) { return step ? QByteArray("X") : headers + "X-Slow: "; },
         std::chrono::milliseconds(50), 900, 1500},
        {"body trickling in", 1000,
         [&](int step) { return step ? QByteArray(" ") : headers + "Content-Length: 100\r\n\r\n"; },
         std::chrono::milliseconds(50), 900, 1500},
        {"a huge body", 5000,
         [&](int step) { return step ? QByteArray(65536, '1') : headers + "\r\n"; },
         std::chrono::milliseconds(0), 0, 2000},
    };
    TForm3& f = Form();
    Click(Ui(f).SpeedButton31);
    f.grab(); // painting starts Qt's own worker threads before any are counted
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        WebRequestTimeLimitMs() = c.limitMs;
        const int threadsBefore = Threads();
        qint64 took = 0, closedAfter = 0;
        {
            HostileServer server(c.next, c.pause);
            WebSiteAddress() = server.Address();
            QElapsedTimer clock;
            clock.start();
            Click(PageUi(f).Button1);
            took = clock.elapsed();
            closedAfter = server.ClosedAfterMs();
        }
        ExpectOneBox(kWebsiteError);
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LE(took, c.atMostMs);
        EXPECT_GE(closedAfter, 0) << "the connection was never closed";
        EXPECT_LE(closedAfter, c.atMostMs) << "the connection outlived the check";
        EXPECT_LE(Threads(), threadsBefore) << "a thread of the check runs on";
    }
}

// What an assistive tool does to a control: the control's first action
// ("Press" for a button, "Toggle" for a radio item), as Qt carries it out when
// the request arrives over the accessibility bus: queued, with no input event.
void PressLater(QWidget* control, int afterMs) {
    QTimer::singleShot(afterMs, control, [control] {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        const QStringList actions = accessible->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        accessible->actionInterface()->doAction(actions.first());
    });
}

// While the check waits, nothing sent to the window starts a command: not a
// second check, not another page, not the photo's file dialog, not another
// code system. The check ends within its limit, with its connection closed,
// and the window takes commands again afterwards.
TEST_F(About, NothingStartsWhileACheckWaits) {
    TForm3& f = Form();
    TPhotoPage& photo = Panel3(f);
    TSmdPage& smd = Panel2(f);
    const int system = Ui(smd).RadioGroup2->ItemIndex();
    Click(Ui(f).SpeedButton31);
    WebRequestTimeLimitMs() = 1000;
    qint64 took = 0, closedAfter = 0;
    {
        HostileServer silent([](int) { return QByteArray(); }, std::chrono::milliseconds(50));
        WebSiteAddress() = silent.Address();
        PressLater(PageUi(f).Button1, 100);
        PressLater(Ui(f).SpeedButton28, 150);
        PressLater(Ui(photo).Button7, 200);
        PressLater(Ui(smd).RadioGroup2->Item(system == 0 ? 1 : 0), 250);
        QElapsedTimer clock;
        clock.start();
        Click(PageUi(f).Button1);
        took = clock.elapsed();
        closedAfter = silent.ClosedAfterMs();
    }
    ExpectOneBox(kWebsiteError);
    EXPECT_LT(took, 1500);
    EXPECT_GE(closedAfter, 0) << "the connection was never closed";
    EXPECT_LE(closedAfter, 1500) << "the connection outlived the check";
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_TRUE(Ui(f).Panel5->isVisible());
    EXPECT_FALSE(Ui(f).Panel3->isVisible());
    EXPECT_EQ(Ui(smd).RadioGroup2->ItemIndex(), system);
    EXPECT_TRUE(Ui(smd).RadioGroup2->Item(system)->isChecked());

    // Presses queued during the check are gone; new ones act again.
    QTest::qWait(300);
    EXPECT_EQ(messages.size(), 1u);
    Click(Ui(f).SpeedButton28);
    EXPECT_TRUE(Ui(f).Panel3->isVisible());
}

TEST_F(About, VisitOpensTheHelpPage) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton31);
    WebSiteAddress() = QStringLiteral("http://example.invalid");
    Click(PageUi(f).Button10);
    EXPECT_EQ(openedAddresses, QStringList{"http://example.invalid/bandwise.htm"});
    EXPECT_TRUE(messages.empty());
}

TEST_F(About, ThePagePresentsTheProgram) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton31);
    const std::pair<QWidget*, QRect> places[] = {{PageUi(f).Image21, {72, 56, 64, 64}},
                                                 {PageUi(f).Memo1, {72, 147, 585, 87}},
                                                 {PageUi(f).Button10, {243, 271, 121, 48}},
                                                 {PageUi(f).Button1, {243, 433, 121, 48}}};
    for (const auto& [control, rect] : places) {
        EXPECT_EQ(control->parentWidget(), Ui(f).Panel5);
        EXPECT_EQ(control->geometry(), rect) << control->accessibleName().toStdString();
    }
    EXPECT_EQ(PageUi(f).Label53->pos(), QPoint(172, 96));
    EXPECT_TRUE(PageUi(f).Label53->text().startsWith("Copyright"));
    EXPECT_EQ(PageUi(f).Label54->text(), "Program help page");
    EXPECT_EQ(PageUi(f).Label54->pos(), QPoint(72, 281));
    EXPECT_EQ(PageUi(f).Label57->text(), "New version");
    EXPECT_EQ(PageUi(f).Label57->pos(), QPoint(74, 444));
    EXPECT_EQ(PageUi(f).Button10->text(), "Visit");
    EXPECT_EQ(PageUi(f).Button1->text(), "Check");

    EXPECT_EQ(PageUi(f).Memo1->toPlainText(),
              "This utility helps you obtain the value of different resistors from their color "
              "codes, to \n"
              "easily identify the colors from resistors in a picture and to find out the values "
              "of the \n"
              "SMD-type resistors. You can also calculate the total resistance of a circuit made "
              "of two \n"
              "resistors connected in series or in parallel.");
    // All four lines show, none wrapped or cut off.
    EXPECT_EQ(PageUi(f).Memo1->document()->lineCount(), 4);
    EXPECT_LE(PageUi(f).Memo1->document()->size().height(), PageUi(f).Memo1->viewport()->height());
    EXPECT_TRUE(PageUi(f).Memo1->isReadOnly());
    EXPECT_EQ(PageUi(f).Memo1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(PageUi(f).Memo1->palette().color(QPalette::Base), QColor(0xE9, 0xEC, 0xEF));
    EXPECT_EQ(PageUi(f).Memo1->palette().color(QPalette::Text), QColor(0x59, 0x36, 0x85));
    // Below it, the tools that came later, between the description and "Visit".
    EXPECT_EQ(PageUi(f).MoreLabel->text(),
              "It also reads the bands off a photo and finds the parts that make a value.");
    EXPECT_GE(PageUi(f).MoreLabel->y(), PageUi(f).Memo1->geometry().bottom());
    EXPECT_LT(PageUi(f).MoreLabel->geometry().bottom(), PageUi(f).Button10->y());
    EXPECT_LE(PageUi(f).MoreLabel->geometry().right(), Ui(f).Panel5->width());

    // The icon's background colour is left out: the page shows through.
    EXPECT_EQ(PageUi(f).Image21->Pixel(0, 63), 0xF0F0F0u);
    const QImage shown = Ui(f).Panel5->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(72, 56 + 63)), QColor(0xDE, 0xDE, 0xDE));
    EXPECT_EQ(QColor(shown.pixel(72 + 32, 56 + 8)),
              QColor(PageUi(f).Image21->Picture().pixel(32, 8)));

    QApplication::setActiveWindow(&f);
    PageUi(f).Button10->setFocus();
    QTest::keyClick(PageUi(f).Button10, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), PageUi(f).Button1);
}

} // namespace
