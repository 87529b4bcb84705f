#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints random expression lines (200,000 by default), the same ones for the
# same seed: well-formed ones of every literal form, operator and function,
# mixed with broken ones (missing brackets, operands, stray characters), so
# that the engine's values and its error fields are both covered. Used to
# check that a change of the engine or the front end leaves every answer of
# `numora-cli --tsv` byte for byte the same (bench/README.md).
# Usage: bench/random_lines.sh [LINES [SEED]]
set -euo pipefail
exec awk -v n="${1:-200000}" -v seed="${2:-20240521}" '
function pick(list,   parts, k) { k = split(list, parts, " "); return parts[int(rand() * k) + 1] }
function digits(count,   s, i) { s = ""; for (i = 0; i < count; i++) s = s int(rand() * 10); return s }
function hexdigits(count,   s, i) { s = ""; for (i = 0; i < count; i++) s = s substr("0123456789ABCDEF", int(rand() * 16) + 1, 1); return s }
function number(   k) {
    k = int(rand() * 16)
    if (k < 4) return digits(int(rand() * 4) + 1)
    if (k < 7) return digits(int(rand() * 5) + 1) "." digits(int(rand() * 6) + 1)
    if (k == 7) return digits(int(rand() * 3) + 1) "." digits(int(rand() * 3)) pick("E e") pick("+ - + - _") int(rand() * 40)
    if (k == 8) return pick("0x $") hexdigits(int(rand() * 4) + 1)
    if (k == 9) return "0" hexdigits(int(rand() * 3) + 1) pick("h h h .8h .8h h.")
    if (k == 10) return pick("101b 11.01b 777o 17.4o 1.8h")
    if (k == 11) return int(rand() * 30) ":" sprintf("%02d", int(rand() * 60)) pick(": : : :0 _") sprintf("%02d", int(rand() * 60))
    if (k == 12) return digits(int(rand() * 3) + 1) pick("k m M G u n p T da к М мк д да ä")
    if (k == 13) return digits(int(rand() * 25) + 10)
    if (k == 14) return pick("PI 1E4932 1E-4951 2147483648 11356.5 1754 0.5 1E308")
    return digits(1) "." digits(1)
}
function term(depth,   k, f) {
    k = int(rand() * 10)
    if (depth > 2 || k < 6) return number()
    if (k < 7) return "(" expr(depth + 1) ")"
    if (k == 7) return pick("- + ~ -- - NOT") term(depth + 1)
    f = pick("SIN COS TG TAN CTG SEC COSEC ASIN ACOS ATAN ACTG LN LG EXP SQR SQRT SH CH TH CTH ASH ACH ATH FACT SIGN ABS RAD DEG GRAD ROUND SINH COSH TANH ARCSIN ARCTAN")
    if (rand() < 0.15) return pick("LOG ROOT") "(" expr(depth + 1) ", " expr(depth + 1) ")"
    if (rand() < 0.05) return "IF(" expr(depth + 1) ", " expr(depth + 1) ", " expr(depth + 1) ")"
    return f "(" expr(depth + 1) ")"
}
function expr(depth,   s, i, count, op) {
    s = term(depth)
    count = int(rand() * (depth ? 3 : 5))
    for (i = 0; i < count; i++) {
        op = pick("+ - * / ^ + - * / MOD DIV AND OR XOR SHL SHR < > = <= >= <> != << >> | & % \\")
        s = s (rand() < (op ~ /^[A-Z]/ ? 0.95 : 0.5) ? " " op " " : op) term(depth)
    }
    return s
}
function damage(s,   k, at) {
    k = int(rand() * 8)
    at = int(rand() * (length(s) + 1))
    if (k == 0) return substr(s, 1, at)
    if (k == 1) return substr(s, 1, at) pick("( ) , * ! # : . E ? ^^ x") substr(s, at + 1)
    if (k == 2) return "(" s
    if (k == 3) return s ")"
    if (k == 4) return s " "
    if (k == 5) return " " tolower(s)
    if (k == 6) return s pick("+ * ( 1/0 /0 ^9999 !")
    return ""
}
BEGIN {
    srand(seed)
    for (line = 0; line < n; line++) {
        s = expr(0)
        if (rand() < 0.2) s = damage(s)
        if (length(s) > 254) s = substr(s, 1, 254)
        print s
    }
}'
