#pragma once
// What the project uses of the C++20 library but one of its standard libraries lacks, in one
// place: the browser build's libc++ 13 has coroutines only as <experimental/coroutine> and no
// floating-point to_chars / from_chars (those are in platform/text/FloatText.h). Code names
// these things through `wb::` and never asks which library it is built with.

#if __has_include(<coroutine>)
#include <coroutine>
namespace wb {
template <typename Promise = void> using CoroutineHandle = std::coroutine_handle<Promise>;
using SuspendAlways = std::suspend_always;
} // namespace wb
#else
#include <experimental/coroutine>
namespace wb {
template <typename Promise = void>
using CoroutineHandle = std::experimental::coroutine_handle<Promise>;
using SuspendAlways = std::experimental::suspend_always;
} // namespace wb
#endif
