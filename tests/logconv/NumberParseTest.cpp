/*
 * Tests that ParseInt32 fails with a message quoting the field for anything but a signed decimal
 * that fits 32 bits. The quote keeps NUL bytes and is cut after sixty characters with an ellipsis.
 * A field in a single-byte encoding is quoted as UTF-8.
 */
#include "logconv/NumberParse.h"
#include "support/Failure.h"

#include <gtest/gtest.h>
#include <string>

namespace vx {
namespace {

// Blanks on either side, a bare or doubled sign, hex, exponent, decimal point and anything beyond
// the 32-bit range all fail.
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

// The limit counts characters, not bytes. 59 digits and one non-ASCII byte make sixty characters,
// quoted as 61 bytes of UTF-8 before the ellipsis.
TEST(ParseInt32, QuotesTheWholeFieldUpToSixtyCharactersAndNulBytesToo) {
    const std::string sixty(60, '7');
    const struct {
        std::string field;
        std::string quoted;
    } cases[] = {
        {std::string("812\0x9", 6), std::string("812\0x9", 6)},
        {sixty + "x", sixty + "…"},
        {sixty.substr(1) + "x", sixty.substr(1) + "x"},
        {std::string(59, '1') + "\xE4" + "x", std::string(59, '1') + "\xC3\xA4…"},
        {std::string(100'000'000, 'y'), std::string(60, 'y') + "…"},
    };
    for (const auto& c : cases)
        EXPECT_FAILURE(ParseInt32(c.field), "'" + c.quoted + "' ist kein gültiger Integerwert")
            << c.field.size() << " bytes";
}

TEST(ParseInt32, QuotesASingleByteTextAsUtf8) {
    EXPECT_FAILURE(ParseInt32("H\xF6he"), "'H\xC3\xB6he' ist kein gültiger Integerwert");
}

} // namespace
} // namespace vx
