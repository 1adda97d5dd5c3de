#include "foundation/web/WebSite.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

// Only the types and constants of libcurl's documented interface: the
// library itself is loaded on first use (dlopen), so the program starts
// without any network library.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

QString& WebSiteAddress() {
    static QString address = QStringLiteral(BANDWISE_WEBSITE);
    return address;
}

int& WebRequestTimeLimitMs() {
    static int limit = 15000;
    return limit;
}

QString& WebClientLibrary() {
    static QString name = QStringLiteral("libcurl.so.4");
    return name;
}

namespace {

// The few libcurl functions a request needs.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library named by WebClientLibrary(), loaded once and kept for the life
// of the process (libcurl and what it loads may not be unloaded safely).
// Null when it cannot be loaded.
const Curl* LoadCurl() {
    static Curl curl;
    static QString loadedName;
    if (curl.easy_init && loadedName == WebClientLibrary()) return &curl;
    void* library = dlopen(WebClientLibrary().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    Curl found;
    const bool complete = Find(library, "curl_global_init", found.global_init) &&
                          Find(library, "curl_easy_init", found.easy_init) &&
                          Find(library, "curl_easy_setopt", found.easy_setopt) &&
                          Find(library, "curl_easy_getinfo", found.easy_getinfo) &&
                          Find(library, "curl_easy_cleanup", found.easy_cleanup) &&
                          Find(library, "curl_multi_init", found.multi_init) &&
                          Find(library, "curl_multi_add_handle", found.multi_add_handle) &&
                          Find(library, "curl_multi_remove_handle", found.multi_remove_handle) &&
                          Find(library, "curl_multi_perform", found.multi_perform) &&
                          Find(library, "curl_multi_poll", found.multi_poll) &&
                          Find(library, "curl_multi_info_read", found.multi_info_read) &&
                          Find(library, "curl_multi_cleanup", found.multi_cleanup);
    if (!complete || found.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    curl = found;
    loadedName = WebClientLibrary();
    return &curl;
}

// What one request has received so far.
struct Reply {
    QByteArray body;
    qint64 headerBytes = 0;
};

// Returning less than given makes libcurl end the transfer with an error.
size_t TakeHeader(char*, size_t size, size_t count, void* data) {
    Reply& reply = *static_cast<Reply*>(data);
    reply.headerBytes += qint64(size * count);
    return reply.headerBytes > kMaxHeaderBytes ? 0 : size * count;
}

size_t TakeBody(char* bytes, size_t size, size_t count, void* data) {
    Reply& reply = *static_cast<Reply*>(data);
    if (reply.body.size() + qint64(size * count) > kMaxReplyBytes) return 0;
    reply.body.append(bytes, qsizetype(size * count));
    return size * count;
}

// One easy handle in its own multi handle; everything the request opened
// (socket, connection, timers) is gone when this object is.
class Request {
  public:
    explicit Request(const Curl& curl)
        : curl_(curl), easy_(curl.easy_init()), multi_(curl.multi_init()) {}
    ~Request() {
        if (added_) curl_.multi_remove_handle(multi_, easy_);
        if (easy_) curl_.easy_cleanup(easy_);
        if (multi_) curl_.multi_cleanup(multi_);
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Sets the request up; false when the library refuses a needed setting.
    bool Prepare(const QByteArray& url, int limitMs, Reply& reply) {
        if (!easy_ || !multi_) return false;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_.easy_setopt(easy_, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, url.constData());
        set(CURLOPT_PROTOCOLS_STR, "http"); // plain HTTP only
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_PROXY, ""); // no proxy, whatever the environment says
        set(CURLOPT_NOPROXY, "*");
        set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_FORBID_REUSE, 1L); // the connection closes with the request
        set(CURLOPT_TIMEOUT_MS, long(limitMs));
        set(CURLOPT_CONNECTTIMEOUT_MS, long(limitMs));
        set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxReplyBytes));
        set(CURLOPT_HEADERFUNCTION, &TakeHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&reply));
        set(CURLOPT_WRITEFUNCTION, &TakeBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&reply));
        // At the deadline a pending name lookup is left to end on its own
        // rather than waited for.
        set(CURLOPT_QUICK_EXIT, 1L);
        ok = ok && curl_.multi_add_handle(multi_, easy_) == CURLM_OK;
        added_ = ok;
        return ok;
    }

    // Runs the transfer until it ends or `limitMs` has passed, in slices in
    // which the window repaints but takes no user input. True when it ended
    // with a whole reply of a success status.
    bool Run(int limitMs) {
        QElapsedTimer clock;
        clock.start();
        for (int running = 1;;) {
            if (curl_.multi_perform(multi_, &running) != CURLM_OK) return false;
            if (!running) break;
            const qint64 left = limitMs - clock.elapsed();
            if (left <= 0) return false;
            curl_.multi_poll(multi_, nullptr, 0, int(std::min<qint64>(left, 20)), nullptr);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        int queued = 0;
        const CURLMsg* message = curl_.multi_info_read(multi_, &queued);
        if (!message || message->msg != CURLMSG_DONE || message->data.result != CURLE_OK)
            return false;
        long status = 0;
        curl_.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        return status >= 200 && status <= 299;
    }

  private:
    const Curl& curl_;
    CURL* easy_;
    CURLM* multi_;
    bool added_ = false;
};

} // namespace

QString HttpGetText(const QString& address) {
    const Curl* curl = LoadCurl();
    if (!curl) return {};
    const int limit = WebRequestTimeLimitMs();
    Reply reply;
    Request request(*curl);
    if (!request.Prepare(address.toUtf8(), limit, reply) || !request.Run(limit)) return {};
    return QString::fromUtf8(reply.body);
}
