#include "support/Failure.h"

#include "fileio/Failure.h"

namespace vx::test {

std::string FailureOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "";
}

} // namespace vx::test
