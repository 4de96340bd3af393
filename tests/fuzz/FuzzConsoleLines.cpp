// Command lines of the remote console as a peer types them: each line of the input tokenised
// (quotes and escapes), its completion request read, its command word looked up, and its tokens
// read as the MIDI commands read their numbers. A console without a controller runs no command,
// so nothing of the instance is touched.

#include "FuzzTargets.h"

#include "vodizivudo/src/Remote/RemoteController.h"

#include <stdexcept>

namespace Corvane::Fuzz
{

int ConsoleLines(const uint8_t* inData, size_t inSize)
{
    using VodizivUdo::RemoteController;
    // One name for every process: the socket of the first only, never the product's console. One
    // console for the process: without a controller a line leaves nothing behind, and starting
    // and stopping its server for each input would take most of the time (some 20 inputs a second).
    static RemoteController console(nullptr, "Lumo V fuzz console");
    const std::string input(reinterpret_cast<const char*>(inData), inSize);
    size_t start = 0;
    for (int line = 0; start <= input.size() && line < 64; ++line)
    {
        const size_t end = std::min(input.find('\n', start), input.size());
        const std::string text = input.substr(start, end - start);
        start = end + 1;
        console.ExecuteCommand(text);
        try
        {
            const RemoteController::Tokens tokens = RemoteController::Tokenize(text);
            if (tokens.empty())
                continue;
            RemoteController::CompletePrefix(tokens.front(), tokens, line % 2 == 0);
            RemoteController::SlotOfWord(tokens.front());
            for (const std::string& token : tokens)
            {
                try
                {
                    RemoteController::ParseMidiByte(token, 127);
                }
                catch (const std::logic_error&)
                {
                }
            }
        }
        catch (const std::invalid_argument&)
        {
        }
    }
    return 0;
}

} // namespace Corvane::Fuzz
