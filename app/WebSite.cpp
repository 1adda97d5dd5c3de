/*
 * Fetches one short text over HTTP and waits for it in a local event loop, so the caller gets a
 * plain return value. The address and time limit are function-local statics returned by reference,
 * so a value assigned to either holds for later calls.
 */
#include "app/WebSite.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

QString& WebSiteAddress() {
    static QString address = QStringLiteral(BANDWISE_WEBSITE);
    return address;
}

int& WebRequestTimeLimitMs() {
    static int limit = 15000;
    return limit;
}

QString HttpGetText(const QString& address) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy); // no proxy taken from the environment

    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = manager.get(request);
    reply->setReadBufferSize(kMaxReplyBytes + 1);
    QByteArray body;
    bool failed = false;
    QEventLoop loop;

    auto take = [&] {
        // Reading one byte past the limit tells the cases apart: 4096 bytes pass, a 4097th marks
        // the body as too long.
        body += reply->read(kMaxReplyBytes + 1 - body.size());
        if (body.size() > kMaxReplyBytes && !failed) {
            // Set before abort, which can emit finished at once.
            failed = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        failed = true;
        reply->abort();
    });
    limit.start(WebRequestTimeLimitMs());

    // A reply already finished would never quit the loop.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    if (!failed) take();

    // Without an HTTP status this is 0, which the range test rejects.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (failed || reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return {};
    return QString::fromUtf8(body);
}
