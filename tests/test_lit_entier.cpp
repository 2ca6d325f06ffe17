/*
 * Checks the reading of text into a signed 32-bit integer, in decimal or with a prefix for base
 * 16, 8 or 2. Accepted texts must give the exact value, and refused ones must leave the caller's
 * variable alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "solar/LitEntier.h"

namespace solmarin {
namespace {

struct CasEntier {
    std::string Texte;
    int32_t Valeur;
};

TEST(LitEntier, AcceptedTexts) {
    // Prefixed digits may fill all 32 bits and wrap, so $FFFFFFFF is -1, while decimal 2147483648
    // is refused. The minimum is written as a subtraction because 2147483648 does not fit an int.
    const CasEntier cas[] = {
        {"45", 45},
        {"+45", 45},
        {"045", 45},
        {"$2D", 45},
        {" 45", 45},
        {"\t 5", 5},
        {"-5", -5},
        {"$A", 10},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1F", 31},
        {"0X10", 16},
        {"%101", 5},
        {"&17", 15},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
        {"-$1", -1},
        {"1500000000", 1500000000},
        {"00000000000000000000000000000007", 7},
    };
    for (const CasEntier& c : cas) {
        int32_t v = 12345;
        EXPECT_TRUE(LitEntier(c.Texte, v)) << '"' << c.Texte << '"';
        EXPECT_EQ(v, c.Valeur) << '"' << c.Texte << '"';
    }
}

TEST(LitEntier, RefusedTextsLeaveTheValue) {
    // The explicit length 3 keeps the embedded null in the string, and splitting the literal stops
    // \0 and 5 from joining into one octal escape.
    const std::string cas[] = {
        "",
        " ",
        "-",
        "+",
        "$",
        "0x",
        "%",
        "&",
        "45 ",
        "45.5",
        "4,5",
        "5a",
        "1/",
        "--5",
        "+-5",
        "%2",
        "&8",
        "$G",
        "\n5",
        "2147483648",
        "-2147483649",
        "3000000000",
        "$100000000",
        "99999999999999999999999",
        std::string(256, '1'),
        std::string("4\0"
                    "5",
                    3),
    };
    for (const std::string& t : cas) {
        int32_t v = 12345;
        EXPECT_FALSE(LitEntier(t, v)) << '"' << t << '"';
        EXPECT_EQ(v, 12345);
    }
}

TEST(LitEntier, LongestAcceptedText) {
    int32_t v = 0;
    // 254 spaces and one digit make 255 characters.
    EXPECT_TRUE(LitEntier(std::string(254, ' ') + "7", v));
    EXPECT_EQ(v, 7);
}

}  // namespace
}  // namespace solmarin
