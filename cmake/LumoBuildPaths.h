#pragma once
// The paths of this build a program is given (LUMO_SOURCE_DIR, LUMO_PRODUCT_BUNDLE and the other
// compile definitions that name a file of the tree or of the build call this with their name). The
// build defines it in one small unit of its own (cmake/LumoBuildPaths.cmake), so that the units
// that use them compile to the same text in every clone and the compiler cache shares them.
extern "C" const char* lumo_build_path(const char* inName);
