// SPDX-License-Identifier: GPL-3.0-or-later
// Writes random expressions, one a line, for the checks that feed the same
// lines to two builds of numora-cli and compare the answers byte for byte.
//
// Usage: numora-expressions arithmetic|classes COUNT [SEED]
//   arithmetic  operators, every literal form, brackets, times, and the
//               functions that use no transcendental primitive (SQR, FACT,
//               ABS, ROUND, IF, ...); powers with whole exponents only
//   classes     the input classes of the engine benchmark in turn: short,
//               functions, nesting, 250 characters, long literals,
//               E-notation, radix fractions, powers, times

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace {

// Builds random calculator expressions as text, and main prints one a line. Small methods make
// literals and operators, and Operand and Expression call each other to combine them, with a depth
// that falls at each nested step and so ends the recursion. OfClass and Arithmetic choose the
// shape of a whole line. Every random choice goes through Below and advances the one generator
// rng_, so adding, removing or reordering a single draw changes all that follows it for the same
// seed.
class Generator {
  public:
    explicit Generator(unsigned long seed) : rng_(seed) {}

    // The remainder lies in 0 to n - 1, so n must be at least 1. Callers that need one item or
    // more add 1 to the answer, as in 1 + Below(6) for one to six digits.
    int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // Whole parts keep leadingNonZero, so their first digit is 1 to 9; fractions pass false,
    // because "0.05" needs its zero. An n of 0 gives an empty string.
    std::string Digits(int n, bool leadingNonZero = true) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + (i == 0 && leadingNonZero ? 1 + Below(9) : Below(10)));
        return s;
    }
    std::string HexDigits(int n) {
        static constexpr std::string_view hex = "0123456789ABCDEF";
        std::string s;
        for (int i = 0; i < n; ++i)
            s += hex[Below(16)];
        return s;
    }
    std::string BaseDigits(int n, int base) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + Below(base));
        return s;
    }

    std::string Decimal() {
        std::string s = Chance(20) ? "0" : Digits(1 + Below(6));
        if (Chance(60)) s += "." + Digits(1 + Below(8), false);
        return s;
    }
    std::string ENotation() {
        std::string s = Digits(1) + (Chance(70) ? "." + Digits(1 + Below(9), false) : "");
        s += Chance(50) ? "E" : "e";
        // The hexadecimal exponent returns early and so never has a sign, as in "3.5E$1F".
        if (Chance(10)) return s + "$" + HexDigits(1 + Below(3)); // a hexadecimal exponent
        s += Chance(50) ? "-" : (Chance(50) ? "+" : "");
        // One exponent in five is drawn from 0 to 4989, to come near the ends of the extended
        // range; the others stay below 40.
        return s + std::to_string(Below(Chance(20) ? 4990 : 40));
    }
    // The two last draws share the default, so binary literals come up twice as often as each
    // other form.
    std::string Radix() {
        switch (Below(6)) {
        case 0:
            return "$" + HexDigits(1 + Below(6)) +
                   (Chance(40) ? "." + HexDigits(1 + Below(4)) : "");
        case 1:
            return "0x" + HexDigits(1 + Below(6)) +
                   (Chance(40) ? "." + HexDigits(1 + Below(4)) : "");
        case 2:
            // The leading 0 makes the literal start with a digit even when the first hexadecimal
            // digit is a letter, as in "0FFh".
            return "0" + HexDigits(1 + Below(5)) +
                   (Chance(40) ? "." + HexDigits(1 + Below(3)) : "") + "h";
        case 3:
            return BaseDigits(1 + Below(8), 8) +
                   (Chance(40) ? "." + BaseDigits(1 + Below(4), 8) : "") + (Chance(50) ? "o" : "q");
        default:
            // Below(12) may be 0, which leaves just the leading 1, so the whole part has one to
            // twelve binary digits.
            return "1" + BaseDigits(Below(12), 2) +
                   (Chance(40) ? "." + BaseDigits(1 + Below(6), 2) : "") + "b";
        }
    }
    std::string LongLiteral() {
        const int whole = 1 + Below(120), fraction = Below(120);
        std::string s = Chance(30) ? "0" : Digits(whole);
        if (fraction > 0) s += "." + Digits(fraction, false);
        return s;
    }
    // Minutes and seconds are not padded, and the fraction is drawn apart from the seconds, so
    // both "7:5.25" and "7:5:9.25" can come out.
    std::string Time() {
        std::string s = std::to_string(Below(100)) + ":" + std::to_string(Below(60));
        if (Chance(50)) s += ":" + std::to_string(Below(60));
        if (Chance(20)) s += "." + Digits(1 + Below(3), false);
        return s;
    }
    std::string Multiplied() {
        static constexpr std::string_view suffixes[] = {"f",  "p", "n", "u", "m", "d",
                                                        "da", "k", "M", "G", "T", "P"};
        return Decimal() + std::string(suffixes[Below(12)]);
    }

    // Half of the numbers are plain decimals. Long literals are a tenth of one case in ten, about
    // one number in a hundred, which keeps most lines short.
    std::string Number() {
        switch (Below(10)) {
        case 0:
            return ENotation();
        case 1:
            return Radix();
        case 2:
            return Multiplied();
        case 3:
            return Time();
        case 4:
            return Chance(10) ? LongLiteral() : std::to_string(Below(100));
        default:
            return Decimal();
        }
    }

    std::string BinaryOperator() {
        static constexpr std::string_view ops[] = {
            " + ",   " - ",  " * ",   " / ",   "+",     "-",    "*",    "/",    " MOD ", " DIV ",
            " AND ", " OR ", " XOR ", " SHL ", " SHR ", " & ",  " | ",  " \\ ", " << ",  " >> ",
            " % ",   " = ",  " < ",   " > ",   " >= ",  " <= ", " <> ", " != ", " # ",   ":"};
        // The first eight entries must stay the four basic operators, spaced and unspaced: 70
        // percent of the draws take only from them, the rest from all 30. A new entry needs the 30
        // raised too.
        return std::string(ops[Below(Chance(70) ? 8 : 30)]);
    }

    // The functions that call no transcendental primitive.
    std::string PlainFunction(const std::string& arg) {
        static constexpr std::string_view one[] = {"SQR", "FACT", "SIGN", "NOT",  "ABS",
                                                   "RAD", "RADG", "DEG",  "GRAD", "ROUND"};
        switch (Below(12)) {
        case 10:
            return "IF(" + arg + ", " + Number() + ", " + Number() + ")";
        case 11:
            return "PI*" + arg;
        default:
            // The form without brackets of its own puts only a blank between name and argument, so
            // a compound argument must arrive already bracketed.
            return std::string(one[Below(10)]) + (Chance(70) ? "(" + arg + ")" : " " + arg);
        }
    }
    std::string AnyFunction(const std::string& arg) {
        static constexpr std::string_view one[] = {
            "SIN",  "COS",      "TG",    "TAN",    "CTG",    "COTAN",    "SEC",     "COSEC",
            "ASIN", "ARCSIN",   "ACOS",  "ARCCOS", "ARCSEC", "ARCCOSEC", "ATAN",    "ARCTAN",
            "ACTG", "ARCCOTAN", "LN",    "LG",     "EXP",    "SQR",      "SQRT",    "SH",
            "SINH", "CH",       "COSH",  "TH",     "TANH",   "CTH",      "COTANH",  "ARCSINH",
            "ASH",  "ARCCOSH",  "ACOSH", "ACH",    "ATH",    "ARTH",     "ARCTANH", "FACT",
            "SIGN", "NOT",      "ABS",   "RAD",    "RADG",   "DEG",      "GRAD",    "ROUND"};
        switch (Below(16)) {
        case 0:
            return "LOG(" + Number() + ", " + arg + ")";
        case 1:
            return "ROOT(" + std::to_string(1 + Below(9)) + ", " + arg + ")";
        case 2:
            return "IF(" + arg + ", " + Number() + ", " + Number() + ")";
        default:
            return std::string(one[Below(48)]) + "(" + arg + ")";
        }
    }

    // An operand: a number, a bracketed expression, a prefix or a function.
    std::string Operand(int depth, bool functions, bool wholePowers) {
        // At depth 0 the pick has no effect, as a number is taken whatever it is. Above that, five
        // picks in ten give a number, two a bracket and three a prefix or function; with functions
        // set, pick 7 is a function as well.
        const int pick = Below(depth > 0 ? 10 : 6);
        std::string s;
        if (pick < 5 || depth <= 0) {
            s = Number();
        } else if (pick < 7) {
            s = "(" + Expression(depth - 1, functions, wholePowers) + ")";
        } else if (pick < 8 && !functions) {
            static constexpr std::string_view prefixes[] = {"-", "+", "~", "- "};
            s = std::string(prefixes[Below(4)]) + Operand(depth - 1, functions, wholePowers);
        } else {
            const std::string arg =
                Chance(50) ? Number() : Expression(depth - 1, functions, wholePowers);
            // PlainFunction gets its argument in brackets because it may write "SQR (1+2)" or
            // "PI*(1+2)", where bare text would leave only the first term to the function or
            // product. AnyFunction adds its own.
            s = functions ? AnyFunction(arg) : PlainFunction("(" + arg + ")");
        }
        // A whole power in brackets: ":" binds more tightly than "^", and
        // "2^3:30" would be a power of 210.
        if (Chance(15))
            s = wholePowers ? "(" + s + "^" + Exponent(true) + ")" : s + "^" + Exponent(false);
        return s;
    }
    std::string Exponent(bool whole) {
        // A whole exponent runs from -39 to 39. The other kind is half the time whole too, and
        // otherwise a decimal without a sign.
        if (whole || Chance(50))
            return Chance(20) ? "-" + std::to_string(Below(40)) : std::to_string(Below(40));
        return Decimal();
    }
    // Joins one to four operands. The depth is passed on unchanged, since only Operand lowers it
    // when it nests.
    std::string Expression(int depth, bool functions, bool wholePowers) {
        std::string s = Operand(depth, functions, wholePowers);
        const int terms = Below(4);
        for (int i = 0; i < terms; ++i)
            s += BinaryOperator() + Operand(depth, functions, wholePowers);
        return s;
    }

    std::string Arithmetic() { return Expression(3, false, true); }

    std::string OfClass(int c) {
        switch (c) {
        case 0: { // short
            std::string s = std::to_string(Below(1000));
            // Counting down to 0 inclusive gives one to four further terms, so there is at least
            // one operator.
            for (int i = Below(4); i >= 0; --i)
                s += BinaryOperator().substr(0, 3) + Decimal();
            return s;
        }
        case 1: // functions
            return Expression(2, true, false);
        // All brackets open first, then each closes after one more operator and number. With n = 2
        // this gives, say, "((5+3)*2)", so the nesting grows to the left, up to 18 deep.
        case 2: { // nesting
            const int n = 1 + Below(18);
            std::string s;
            for (int i = 0; i < n; ++i)
                s += Chance(20) ? "-(" : "(";
            s += Number();
            for (int i = 0; i < n; ++i)
                s += BinaryOperator() + Number() + ")";
            return s;
        }
        case 3: { // about 250 characters
            std::string s = Expression(2, Chance(30), Chance(50));
            while (s.size() < 200)
                s += BinaryOperator() + "(" + Expression(2, false, true) + ")";
            // Lines of 200 to 254 characters stay as they are. Longer ones are cut to 240 to 254,
            // wherever that falls, so a number may be split or a bracket left open.
            return s.size() > 254 ? s.substr(0, 240 + Below(15)) : s;
        }
        case 4: // long literals
            return LongLiteral() + (Chance(50) ? BinaryOperator() + LongLiteral() : "");
        case 5: // E-notation
            return ENotation() + BinaryOperator() + ENotation() +
                   (Chance(50) ? BinaryOperator() + ENotation() : "");
        case 6: // radix fractions
            return Radix() + BinaryOperator() + Radix();
        case 7: // powers
            // The operand may already end in a power of its own, so chains such as "2^3^0.5"
            // occur.
            return Operand(1, false, false) + "^" + Exponent(false) +
                   (Chance(50) ? BinaryOperator() + Number() + "^" + Exponent(Chance(50)) : "");
        default: // times
            return Time() + BinaryOperator() + Time();
        }
    }

  private:
    std::mt19937_64 rng_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 ||
        (std::string_view(argv[1]) != "arithmetic" && std::string_view(argv[1]) != "classes")) {
        // The usage text goes to standard error, so that standard output carries nothing but
        // expressions.
        std::fprintf(stderr, "usage: numora-expressions arithmetic|classes COUNT [SEED]\n");
        return 2;
    }
    const bool classes = std::string_view(argv[1]) == "classes";
    // A COUNT that is not a number reads as 0, and the program then writes no lines.
    const long count = std::strtol(argv[2], nullptr, 10);
    // The default seed is fixed, so runs of the same program without SEED write the same lines.
    Generator g(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20270101);
    for (long i = 0; i < count; ++i) {
        // The remainder takes the nine classes in turn, so a COUNT below 9 leaves out the later
        // ones.
        std::string line = classes ? g.OfClass(static_cast<int>(i % 9)) : g.Arithmetic();
        if (line.size() > 254) line.resize(254); // the longest line numora-cli evaluates
        // The line is written as it is, not as a printf format, because it may contain the
        // operator "%".
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
