#pragma once
// Pattern helpers shared by the capture path and the rule panels. Pure functions on
// UTF-32 text.

#include <string>
#include <string_view>
#include <vector>

namespace publicMethods {

/// The rule expression with every "*" (wherever it stands) turned into "[^\s]+".
std::u32string convertExpression(std::u32string_view text);

/// True when the text compiles as a pattern.
bool isCorrectRegular(std::u32string_view text);

/// The domain in normal form ("http://" added to a bare host, a trailing "/" dropped), or ""
/// when it is not acceptable. The rule panels only look at whether it is empty.
std::u32string rectifyDomain(std::u32string_view domain);

/// Completes a link written without its domain. A domain without "://" is taken as "http://"
/// and that host. Never fails: with an empty domain, or one without a host, the url comes back
/// unchanged.
std::u32string supplementWhole(std::u32string_view url, std::u32string_view domain);

/// The decimal forms of the list joined by symbol ("3,1,7").
std::u32string int_join(std::u32string_view symbol, const std::vector<int>& list);

} // namespace publicMethods

namespace links {

/// The scheme and host of a rule domain, as extraction uses them.
struct DomainParts {
    std::u32string whole;  // the domain as completion joins it ("http://" put before a bare host)
    std::u32string scheme; // S
    std::u32string host;   // H
};

/// Splits a domain at "://"; a domain without it counts as "http://" and the domain. Trailing
/// "/" are dropped so completion never doubles the slash. A domain that names no host ("",
/// "https://", "/") gives empty parts: it counts as no domain.
DomainParts splitDomain(std::u32string_view domain);

/// Case-insensitive literal prefix test (Unicode simple case folding).
bool startsWithNoCase(std::u32string_view text, std::u32string_view prefix);

} // namespace links
