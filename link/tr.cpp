// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/tr.h"

#include <cstring>

namespace boardlink {
namespace {

Translator& translator()
{
    static Translator installed;
    return installed;
}

// strerror_r comes in two forms: GNU's returns the words (perhaps not in the
// buffer), POSIX's returns 0 and fills the buffer.
[[maybe_unused]] const char* words(const char* returned, const char*)
{
    return returned;
}
[[maybe_unused]] const char* words(int, const char* buffer)
{
    return buffer;
}

} // namespace

void SetTranslator(Translator t)
{
    translator() = std::move(t);
}

std::string Tr(const char* context, const char* text)
{
    return translator() ? translator()(context, text) : std::string(text);
}

std::string Fill(const std::string& text, std::initializer_list<std::string> values)
{
    // One pass, so that a value holding "%2" stays as it is.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t n = 0, end = i + 1;
        while (text[i] == '%' && end < text.size() && text[end] >= '0' && text[end] <= '9')
            n = n * 10 + static_cast<std::size_t>(text[end++] - '0');
        if (n >= 1 && n <= values.size()) {
            out += *(values.begin() + (n - 1));
            i = end - 1;
        } else
            out += text[i];
    }
    return out;
}

std::string ErrorText(int error)
{
    char buffer[256] = {};
    return words(strerror_r(error, buffer, sizeof buffer), buffer);
}

} // namespace boardlink
