#pragma once
// A logger sink for tests: switches logging on for the given categories and records every line.

#include "basictools/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace Corvane::Test {

class LogCapture : public CLog::Output
{
public:
    // inConfigStem names the logger configuration file written under the build tree; one file
    // per process, since CTest runs tests in parallel processes. inHoldLogger makes the capture
    // a user of the logger (CLog::Acquire) for its lifetime, so that objects which acquire and
    // release the logger themselves (controllers) do not reset its settings when they go.
    LogCapture(const std::vector<std::string>& inCategories, const std::string& inConfigStem,
               bool inHoldLogger = false);
    ~LogCapture() override;
    void Write(const std::string& inLine) override;
    bool Contains(const std::string& inText) const;
    size_t Count(const std::string& inText) const;
    // Index of the first line holding the text, -1 when none (to check the order of lines).
    int Find(const std::string& inText) const;
    // Every line, one per text line (for failure messages).
    std::string All() const;
    void Clear();

private:
    bool mHoldsLogger;
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

} // namespace Corvane::Test
