#pragma once
// What the update check makes of the version file's text. Pure: the request
// itself is in WebSite.h.

#include <QString>

enum TUpdateVerdict {
    uvWebsiteError, // no reply, or not exactly two characters
    uvUpToDate,     // the site's version is not newer than ours
    uvNewVersion,   // the site offers a newer version
};

// `reply` is the version file's body (empty when the request failed),
// `versionText` the running version in the same two-character form ("11").
// A two-character reply that is no number throws std::runtime_error
// ("'ab' is not a valid floating point value").
TUpdateVerdict JudgeVersionReply(const QString& reply, const QString& versionText);
