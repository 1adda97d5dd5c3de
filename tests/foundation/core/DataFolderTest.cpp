/*
 * Checks how PrepareDataFolderAt turns a documents path into a two-level data folder, creating the
 * levels on disk and returning their path with a closing separator. Each test but the last works
 * in a QTemporaryDir of its own, which is removed with its contents when the test ends. The
 * returned text and the state of the disk are checked separately, because the path comes back even
 * where no folder could be made.
 */
#include "foundation/core/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(DataFolder, CreatesBothLevelsAndEndsInSeparator) {
    QTemporaryDir home;
    const QString documents = home.path() + "/Documents";
    QDir().mkdir(documents);
    EXPECT_EQ(PrepareDataFolderAt(documents), documents + "/Corvane/Bandwise/");
    EXPECT_TRUE(QFileInfo(documents + "/Corvane/Bandwise").isDir());
}

TEST(DataFolder, AddsNoSecondSeparator) {
    QTemporaryDir home;
    const QString documents = home.path() + "/Documents/";
    QDir().mkdir(documents);
    EXPECT_EQ(PrepareDataFolderAt(documents), documents + "Corvane/Bandwise/");
}

TEST(DataFolder, KeepsExistingFoldersAndCreatesTheMissingLevel) {
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/Corvane");
    QFile marker(home.path() + "/Corvane/keep.txt");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("x");
    marker.close();
    EXPECT_EQ(PrepareDataFolderAt(home.path()), home.path() + "/Corvane/Bandwise/");
    EXPECT_TRUE(QFileInfo(home.path() + "/Corvane/Bandwise").isDir());
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/Corvane/keep.txt"));
    // A second start changes nothing.
    EXPECT_EQ(PrepareDataFolderAt(home.path()), home.path() + "/Corvane/Bandwise/");
}

TEST(DataFolder, FollowsALinkToAFolder) {
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/elsewhere");
    ASSERT_EQ(symlink(qPrintable(home.path() + "/elsewhere"), qPrintable(home.path() + "/Corvane")),
              0);
    EXPECT_EQ(PrepareDataFolderAt(home.path()), home.path() + "/Corvane/Bandwise/");
    // Looked up through the link's target: this shows that the level was made behind the link, and
    // that the link was not swapped for a real folder.
    EXPECT_TRUE(QFileInfo(home.path() + "/elsewhere/Bandwise").isDir());
}

TEST(DataFolder, AFolderThatCannotBeCreatedIsIgnored) {
    // A plain file where the Documents folder should be: no level can be
    // created, even by root, and the path is handed on all the same.
    QTemporaryDir home;
    QFile file(home.path() + "/Documents");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(PrepareDataFolderAt(file.fileName()), file.fileName() + "/Corvane/Bandwise/");
    EXPECT_FALSE(QFileInfo::exists(file.fileName() + "/Corvane"));
}

TEST(DataFolder, NoDocumentsFolderGivesNothing) {
    // QString() compares equal to an empty string, so a null and an empty result both pass.
    EXPECT_EQ(PrepareDataFolderAt(QString()), QString());
}
