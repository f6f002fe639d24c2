/*
 * Checks where StorageFolder::path() points, with and without an override, and that the folder
 * exists once it has been asked for.
 */
#include "platform/StorageFolder.h"

#include "TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

using platform::StorageFolder;

TEST(StorageFolderTest, OverrideIsCreatedOnDemand) {
    TempFolder temp;
    const std::filesystem::path folder = temp.path / "nested" / "saves";
    StorageFolder::setOverride(folder);
    EXPECT_EQ(StorageFolder::path(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // Deleting the folder between calls shows that path() creates it again, not just the first
    // time.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(StorageFolder::path(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The override outlives this test; an empty path lifts it, which the default-folder test
    // relies on.
    StorageFolder::setOverride({});
}

TEST(StorageFolderTest, DefaultIsTheUsersPreferenceFolder) {
    TempFolder temp;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", temp.path.c_str(), 1);

    const std::filesystem::path folder = StorageFolder::path();
    EXPECT_EQ(folder, temp.path / StorageFolder::ORGANIZATION / StorageFolder::APPLICATION);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
