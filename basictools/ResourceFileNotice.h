#pragma once

// What a person is told of a file of the installed resources that cannot be used: the file, why,
// and the installation it belongs to. The error screen of a panel that cannot be built and the
// answers of what such a file leaves out (the presets, without the GUI document) say it in the
// same words; the details of the failure are the log's.

#include <string>

namespace Corvane
{

// Why a document of the resources that could not be read is of no use: empty when it is missing,
// else that it cannot be opened, that it is empty, or that it is not a document the panel can
// read.
std::string WhyResourceDocumentUnusable(const std::string& inPath);

// "The plug-in's file <file> is missing." (inWhy empty) or "... is damaged: <inWhy>.", the file
// by its place in the resources folder (a path outside it by its name; a relative name as given); then, when that folder is a bundle's Contents/Resources, "It belongs to
// <bundle>." on a line of its own.
std::string ResourceFileNotice(const std::string& inFile, const std::string& inWhy, const std::string& inResourcesFolder);

} // namespace Corvane
