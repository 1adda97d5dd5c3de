#pragma once
// The maker's web site: its address and the one kind of request the program
// makes to it.

#include <QString>

// Scheme and host of the web site, without a trailing slash: the build's
// BANDWISE_WEBSITE. Tests may point it elsewhere; the program never changes it.
QString& WebSiteAddress();

// How long one request may take in all, in milliseconds. The site's reply is
// awaited with the window blocked, so a request that hangs must end.
int& WebRequestTimeLimitMs();

// The most body text a request accepts; the version file is two characters.
inline constexpr qint64 kMaxReplyBytes = 4096;

// A plain HTTP GET without proxy, redirects or cache. Returns the body of a
// success (2xx) reply as UTF-8 text, and an empty text for every failure:
// no connection, an error or redirect status, the time limit, or a body over
// kMaxReplyBytes. Waits in a local event loop that repaints the window but
// takes no user input.
QString HttpGetText(const QString& address);
