/*
 * Weighs the site's version against the running one as numbers.
 */
#include "foundation/core/UpdateCheck.h"

#include "foundation/core/NumberText.h"

TUpdateVerdict JudgeVersionReply(const QString& reply, const QString& versionText) {
    // Comes before the parsing, so "110" gives uvWebsiteError, not a comparison.
    if (reply.size() != 2) return uvWebsiteError;
    const double current = ParseNumberOrThrow(versionText);
    const double latest = ParseNumberOrThrow(reply);
    return latest > current ? uvNewVersion : uvUpToDate;
}
