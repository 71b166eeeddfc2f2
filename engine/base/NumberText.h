#pragma once
// Numbers as text, the same way everywhere (settings store, value objects):
// locale-independent, shortest text that reads back to the same number.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole text, ASCII blanks around it allowed, optional sign. "12" -> 12.
// Out of the int range or anything else -> nothing.
std::optional<int> parseIntText(std::string_view text);
// A decimal or scientific number ("1.5", "-2e3", "7"); no hex, no inf/nan.
std::optional<double> parseDoubleText(std::string_view text);
// An int, or a finite number within the int range truncated toward zero
// ("3.7" -> 3, "-3.7" -> -3). Used where an integer is asked of any number.
std::optional<int> parseIntOrTruncatedText(std::string_view text);

std::string formatFloatText(float v);
std::string formatDoubleText(double v);

}  // namespace engine
