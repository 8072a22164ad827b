/*
 * Turns the loosely typed JSON values of companion messages into numbers, texts and the message
 * envelope, answering nothing for a value that does not fit. companionField returns a pointer into
 * the message, or null, and the two converters accept that null, so a lookup and a conversion
 * chain without a check between them, as readEnvelope does. The pointers stay good only while the
 * message lives and is not changed.
 */
#include "decoders/CompanionValue.h"

#include "base/Units.h"
#include "decoders/NumberText.h"
#include "decoders/WholeField.h"

#include <charconv>
#include <cmath>

namespace velkor::decoders {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A fixed set that does not depend on the locale and, unlike std::isspace, is defined for a
// negative char.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// Strict decimal grammar: [sign] digits [. digits] [e [sign] digits], blanks allowed around it.
/// from_chars alone would also take "inf", "nan" and hexadecimal forms.
std::optional<double> parseDecimal(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes no leading plus, so it is dropped here. The look at the next character
    // keeps "+-5" from passing as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    // Counts the digits on both sides of the point together, so "5." and ".5" pass while "." and
    // "-" give nothing.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        // An exponent mark needs a digit of its own: "1e5" passes, "1e" and "1e+" do not.
        std::size_t expDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A well-formed text can still be out of range for a double, as "1e999" is, and then gives
    // nothing.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

const Json* companionField(const Json& message, std::string_view key, int pos)
{
    if (!message.is_object()) {
        return nullptr;
    }
    const auto it = message.find(key);
    if (it == message.end()) {
        return nullptr;
    }
    if (pos == 0) {
        return &*it;
    }
    // The test for pos below 1 comes before the cast, which would turn a negative position into a
    // huge one. In an array of three, pos 3 is the last element and pos 4 gives null.
    if (!it->is_array() || pos < 1 || static_cast<std::size_t>(pos) > it->size()) {
        return nullptr;
    }
    return &(*it)[static_cast<std::size_t>(pos - 1)];
}

std::optional<double> companionNumber(const Json* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    double number = 0;
    if (value->is_number_float()) {
        number = value->get_ref<const Json::number_float_t&>();
    } else if (value->is_number_integer() && !value->is_number_unsigned()) {
        // The library counts unsigned values as integers too, so the condition keeps them out: one
        // above the signed 64-bit range would read as negative here.
        number = static_cast<double>(value->get_ref<const Json::number_integer_t&>());
    } else if (value->is_number_unsigned()) {
        number = static_cast<double>(value->get_ref<const Json::number_unsigned_t&>());
    } else if (value->is_string()) {
        return parseDecimal(value->get_ref<const Json::string_t&>());
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::string> companionText(const Json* value)
{
    if (value == nullptr || value->is_null()) {
        return std::string("nil");
    }
    if (value->is_string()) {
        return value->get_ref<const Json::string_t&>();
    }
    if (value->is_boolean()) {
        return std::string(value->get<bool>() ? "true" : "false");
    }
    if (value->is_number()) {
        // A non-finite float cannot come out of the JSON parser's text, but a number that overflowed can.
        const auto number = companionNumber(value);
        if (!number) {
            return std::nullopt;
        }
        return numberText(*number);
    }
    return std::nullopt;
}

std::optional<CompanionEnvelope> readEnvelope(const Json& message)
{
    const Json* net = companionField(message, "net", 0);
    if (net == nullptr || !net->is_array()) {
        return std::nullopt;
    }
    CompanionEnvelope envelope;
    // An empty `net` array still makes an envelope, with type "nil" and version 0. An array or
    // object as the first element leaves the type empty.
    envelope.type = companionText(companionField(message, "net", 1)).value_or("");
    if (const auto version = companionNumber(companionField(message, "net", 2))) {
        // A version sent as text, such as "3", counts as well, because companionNumber reads
        // decimal texts.
        envelope.version = wholeField(*version).value_or(0);
    }
    return envelope;
}

} // namespace velkor::decoders
