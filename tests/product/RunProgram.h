#pragma once
// Runs another program the way the product tests need it: no shell, extra environment entries,
// and what it wrote to stdout and stderr collected.

#include <string>
#include <vector>

namespace ProductTest
{

// Runs the program (arguments[0], a path) with the arguments and the environment entries given
// ("NAME=value", in place of inherited ones of the same name); returns its exit status, -1 when it
// did not start or did not exit normally, and appends its output to outText.
int RunProgram(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment,
               std::string& outText);

} // namespace ProductTest
