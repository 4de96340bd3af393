#pragma once

// Captures standard output and returns the logger to its initial settings afterwards.

#include "TempDir.h"

#include "basictools/Log.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

class LogFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = std::cout.rdbuf(mCaptured.rdbuf());
        Reset();
        Take();
    }
    void TearDown() override
    {
        Reset();
        std::cout.rdbuf(mSaved);
    }

    // Reads a configuration made of the given lines (verbose off).
    void Configure(const std::string& lines, bool verbose = false)
    {
        const std::string path = mDir.Write("log.conf", lines);
        CLog::GetInstance()->ReadConfigFileLocked(path, verbose, true);
    }

    // What was written to standard output since the last call.
    std::string Take()
    {
        std::string text = mCaptured.str();
        mCaptured.str(std::string());
        return text;
    }

    TempDir mDir;

private:
    void Reset()
    {
        // A configuration of nothing but a comment restores every default.
        const std::string path = mDir.Write("reset.conf", "# defaults\n");
        CLog::GetInstance()->ReadConfigFileLocked(path, false, false);
        CLog::GetInstance()->SetOutput(nullptr);
    }

    std::stringstream mCaptured;
    std::streambuf* mSaved = nullptr;
};
