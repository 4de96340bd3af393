#pragma once

// Which sanitizer the code is built with, for either compiler: GCC defines __SANITIZE_ADDRESS__ and
// __SANITIZE_THREAD__, clang (the AddressSanitizer build's compiler) answers __has_feature instead.
#if defined(__SANITIZE_ADDRESS__)
#define LUMO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define LUMO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMO_THREAD_SANITIZER 1
#endif
#endif
