#pragma once
// Where a test program finds the source tree, its build and the built bundle's resources
// (LUMO_SOURCE_DIR, LUMO_BINARY_DIR, LUMO_INSTALLED_RESOURCES call these). The build defines them
// in one small unit of its own (cmake/LumoPch.cmake), so that the test sources compile to the same
// text in every clone and the compiler cache shares them.
extern "C" const char* lumo_test_source_dir();
extern "C" const char* lumo_test_binary_dir();
extern "C" const char* lumo_test_installed_resources();
