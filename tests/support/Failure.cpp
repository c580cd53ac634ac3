#include "support/Failure.h"

#include "fileio/Failure.h"

namespace vx::test {

std::string FailureOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const Failure& failure) {
        return failure.Message(); // whole, NUL bytes included
    }
    return "";
}

} // namespace vx::test
