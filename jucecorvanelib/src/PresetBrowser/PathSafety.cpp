/*
 * Decides whether a path lies below a folder by comparing their resolved forms component by
 * component.
 */
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"

#include <boost/filesystem/operations.hpp>

namespace Corvane::JuceCorvaneLib
{

bool IsInsideFolder(const boost::filesystem::path& root, const boost::filesystem::path& target)
{
    boost::system::error_code error;
    const boost::filesystem::path base = boost::filesystem::weakly_canonical(root, error);
    if (error)
        return false;
    const boost::filesystem::path inner = boost::filesystem::weakly_canonical(target, error);
    if (error)
        return false;
    // Whole components are compared, so "/a/bc" is not inside "/a/b"; a target equal to the root
    // ends together with it and is refused.
    auto b = base.begin();
    auto t = inner.begin();
    for (; b != base.end(); ++b, ++t)
        if (t == inner.end() || *b != *t)
            return false;
    return t != inner.end();
}

} // namespace Corvane::JuceCorvaneLib
