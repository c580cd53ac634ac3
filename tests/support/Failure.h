#pragma once
// A failure's message as a test checks it: EXPECT_FAILURE(expr, "text") for the usual case,
// FailureOf for a helper that hands the message on (from a child process, say).

#include <functional>
#include <string>

namespace vx::test {

// The vx::Failure message `body` throws, or "" when it returns.
std::string FailureOf(const std::function<void()>& body);

} // namespace vx::test

// `expr` throws a vx::Failure with exactly `text` for its message.
#define EXPECT_FAILURE(expr, text) EXPECT_EQ(::vx::test::FailureOf([&] { (void)(expr); }), text)
