#pragma once
// The maker's web site: its address and the one kind of request the program
// makes to it.

#include <QString>

// Scheme and host of the web site, without a trailing slash: the build's
// BANDWISE_WEBSITE. Tests may point it elsewhere; the program never changes it.
QString& WebSiteAddress();

// How long one request may take in all, connection, headers and body, in
// milliseconds. The site's reply is awaited with the window taking no input,
// so a request must end by then, whatever the server does.
int& WebRequestTimeLimitMs();

// The HTTP client library, loaded on first use so that the program starts
// without it: libcurl. Tests may name one that does not exist.
QString& WebClientLibrary();

// The most body text a request accepts; the version file is two characters.
inline constexpr qint64 kMaxReplyBytes = 4096;
// The most header bytes a reply may send before its body.
inline constexpr qint64 kMaxHeaderBytes = 16384;

// A plain HTTP GET without proxy, redirects or cache. Returns the body of a
// success (2xx) reply as UTF-8 text, and an empty text for every failure:
// no connection, an error or redirect status, the time limit, headers over
// kMaxHeaderBytes, a body over kMaxReplyBytes, or no client library. Once it
// returns, its connection is closed and nothing of it runs on. While it waits
// the window repaints but takes no user input.
QString HttpGetText(const QString& address);
