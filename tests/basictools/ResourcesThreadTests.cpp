/*
 * Runs eight threads that search through the one Resources object while four of them also add
 * folders to it, then checks that no folder was listed twice and that the built-in entries were
 * made once.
 */
#include "TempDir.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using Corvane::Resources;

TEST(ResourceFoldersThreads, ConcurrentSearchesAndAdditionsBuildTheListOnce)
{
    TempDir tree;
    for (int i = 0; i < 4; ++i)
        tree.Write("added" + std::to_string(i) + "/file" + std::to_string(i) + ".xml", "x");
    Resources* resources = Resources::GetInstance();
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so the counters need no lock.
    std::vector<int> found(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            if (t < 4)
                resources->AddNewResourcesPath(tree / ("added" + std::to_string(t)));
            for (int i = 0; i < 50; ++i)
            {
                std::string path;
                if (resources->FindFile("file" + std::to_string(t % 4) + ".xml", path, false, true))
                    ++found[static_cast<size_t>(t)];
            }
        });
    for (auto& thread : threads)
        thread.join();

    // The total of 14 is four added folders plus ten built-in ones, so it holds only if nothing
    // else in this process has added a folder.
    const auto folders = resources->GetSearchFolders();
    for (int i = 0; i < 4; ++i)
    {
        const std::string added = tree / ("added" + std::to_string(i) + "/");
        EXPECT_EQ(std::count(folders.begin(), folders.end(), added), 1) << added;
    }
    // The built-in entries were made once: ten of them after the four added ones.
    EXPECT_EQ(folders.size(), 14u);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(found[static_cast<size_t>(t)], 50) << t;   // its own folder was added before it searched
}
