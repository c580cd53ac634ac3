#include "logconv/NumberParse.h"
#include "support/Failure.h"

#include <gtest/gtest.h>
#include <string>

namespace vx {
namespace {

TEST(ParseInt32, RejectsEverythingButASigned32BitDecimal) {
    const char* bad[] = {"",
                         "-",
                         "+",
                         "abc",
                         "12.3",
                         "1,5",
                         " 12",
                         "12 ",
                         "0x10",
                         "1e3",
                         "2147483648",
                         "-2147483649",
                         "99999999999999999999",
                         "+-1",
                         "--1"};
    for (const char* text : bad) {
        EXPECT_FAILURE(ParseInt32(text),
                       "'" + std::string(text) + "' ist kein gültiger Integerwert");
    }
}

TEST(ParseInt32, QuotesASingleByteTextAsUtf8) {
    EXPECT_FAILURE(ParseInt32("H\xF6he"), "'H\xC3\xB6he' ist kein gültiger Integerwert");
}

} // namespace
} // namespace vx
