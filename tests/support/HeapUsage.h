// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOREL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VOREL_ASAN 1
#endif

#ifdef VOREL_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the heap holds for live allocations now. Resident size is no measure
// under AddressSanitizer, whose quarantine keeps freed memory mapped.
inline std::size_t LiveHeapBytes()
{
#ifdef VOREL_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
