#pragma once

// Who holds the database's update mark (its Status row "DBUpdate" at "1"): the instances that share
// one database file leave the start-up population to the one holding it. A start killed while it
// populated leaves the mark behind; knowing its holder, the next start takes it over at once
// instead of trusting it for minutes. The holder names one population, not only its process: two
// instances of one process, or two populations of one instance, each end only their own mark.
// Any thread.

#include <string>

namespace Corvane::JuceCorvaneLib
{

// A holder for a population of this process that is about to take the mark:
// "<pid>@<host>#<population>", the population's number unique in the process.
std::string MakePopulationMarkHolder();

// Whether the holder is gone for certain: a process of this host that no longer runs, or a
// population of this process that no longer holds the mark. A holder not known (empty, another
// host's, a text of an older version) is not.
bool IsPopulationMarkAbandoned(const std::string& holder);

// A population of this process took the mark under that holder, or gave it back (the calls pair).
void NotePopulationMarkTaken(const std::string& holder);
void NotePopulationMarkReleased(const std::string& holder);

} // namespace Corvane::JuceCorvaneLib
